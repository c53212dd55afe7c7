#include "stats/EconomyReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "stats/PlayStatistics.h"

namespace Stats {

namespace {

double Round3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

nlohmann::json Series(const std::vector<TimedValue>& values) {
    nlohmann::json out = nlohmann::json::array();
    for (const TimedValue& v : values) out.push_back({Round3(v.time), v.value});
    return out;
}

struct Line {
    std::string name;
    std::string color;
    std::vector<std::pair<double, double>> points;
};

// A level's name, with the count of its play when the run came back to it ("Level1, play 2").
std::string Played(const RoomStats& r) {
    return r.visit > 1 ? r.level + ", play " + std::to_string(r.visit) : r.level;
}

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

// A line chart (or bars when `bars`) of width 640 and height 220, axes from zero.
std::string Chart(const std::string& title, const std::string& xLabel, const std::vector<Line>& lines,
                  bool bars = false) {
    constexpr double W = 640, H = 220, L = 50, R = 10, T = 24, B = 30;
    double maxX = 1.0, maxY = 1.0;
    for (const Line& l : lines)
        for (auto [x, y] : l.points) maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    auto px = [&](double x) { return L + x / maxX * (W - L - R); };
    auto py = [&](double y) { return H - B - y / maxY * (H - T - B); };
    std::string svg = fmt::format(
        "<figure><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" height=\"{}\" viewBox=\"0 0 {} {}\">"
        "<text x=\"{}\" y=\"16\" font-size=\"14\">{}</text>"
        "<line x1=\"{}\" y1=\"{}\" x2=\"{}\" y2=\"{}\" stroke=\"#444\"/>"
        "<line x1=\"{}\" y1=\"{}\" x2=\"{}\" y2=\"{}\" stroke=\"#444\"/>"
        "<text x=\"{}\" y=\"{}\" font-size=\"11\">0</text><text x=\"2\" y=\"{}\" "
        "font-size=\"11\">{:.0f}</text>"
        "<text x=\"{}\" y=\"{}\" font-size=\"11\" text-anchor=\"end\">{:.0f} {}</text>",
        W, H, W, H, L, Escape(title), L, H - B, W - R, H - B, L, T, L, H - B, L - 12, H - B + 4, T + 4, maxY,
        W - R, H - 8, maxX, Escape(xLabel));
    int legend = 0;
    for (const Line& l : lines) {
        if (bars) {
            const double w = std::max(1.0, (W - L - R) / std::max<size_t>(1, l.points.size()) - 1.0);
            for (auto [x, y] : l.points)
                svg += fmt::format(
                    "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\"/>", px(x),
                    py(y), w, H - B - py(y), l.color);
        } else {
            std::string path;
            for (auto [x, y] : l.points) path += fmt::format("{:.1f},{:.1f} ", px(x), py(y));
            svg += fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"1.5\" points=\"{}\"/>",
                               l.color, path);
        }
        svg += fmt::format("<text x=\"{}\" y=\"16\" font-size=\"11\" fill=\"{}\">{}</text>",
                           260 + 110 * legend++, l.color, Escape(l.name));
    }
    return svg + "</svg></figure>\n";
}

std::vector<std::pair<double, double>> Minutes(const std::vector<TimedValue>& values) {
    std::vector<std::pair<double, double>> out;
    for (const TimedValue& v : values) out.push_back({v.time / 60.0, static_cast<double>(v.value)});
    return out;
}

const char* const COLORS[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b"};

}  // namespace

nlohmann::json ReportJson(const PlayStatistics& stats) {
    nlohmann::json j;
    j["gameSeconds"] = Round3(stats.Seconds());
    j["coinsEarned"] = stats.CoinsEarned();
    j["balance"] = Series(stats.Balance());
    j["coinsPerMinute"] = stats.CoinsPerMinute();
    nlohmann::json purchases = nlohmann::json::array();
    double last = 0.0, longest = 0.0;
    std::string level;
    for (const Purchase& p : stats.Purchases()) {
        if (p.level != level) last = 0.0, level = p.level;
        purchases.push_back({{"time", Round3(p.time)},
                             {"level", p.level},
                             {"room", p.room},
                             {"slot", p.slot},
                             {"price", p.price}});
        if (last > 0.0) longest = std::max(longest, p.time - last);
        last = p.time;
    }
    j["purchases"] = purchases;
    j["longestGapBetweenPurchases"] = Round3(longest);
    nlohmann::json upgrades = nlohmann::json::array();
    for (const UpgradePurchase& u : stats.Upgrades())
        upgrades.push_back({{"time", Round3(u.time)},
                            {"level", u.level},
                            {"upgrade", u.upgrade},
                            {"toLevel", u.toLevel},
                            {"price", u.price}});
    j["upgrades"] = upgrades;
    nlohmann::json helpers = nlohmann::json::array();
    for (const HelperHire& h : stats.Hires())
        helpers.push_back({{"time", Round3(h.time)}, {"level", h.level}, {"helper", h.helper}, {"price", h.price}});
    j["helpers"] = helpers;
    nlohmann::json away = nlohmann::json::array();
    for (const AwayCollection& a : stats.AwayCollections())
        away.push_back({{"time", Round3(a.time)},
                        {"level", a.level},
                        {"coins", a.coins},
                        {"awaySeconds", a.awaySeconds}});
    j["awayEarnings"] = away;
    nlohmann::json completions = nlohmann::json::array();
    for (const LevelCompletion& c : stats.Completions())
        completions.push_back({{"level", c.level}, {"time", Round3(c.time)}, {"started", Round3(c.started)}});
    j["levelsCompleted"] = completions;
    j["children"] = {{"in", Series(stats.ChildrenIn())},
                     {"served", Series(stats.ChildrenServed())},
                     {"home", Series(stats.ChildrenHome())}};
    nlohmann::json rooms = nlohmann::json::array();
    for (const RoomStats& r : stats.Rooms()) {
        nlohmann::json busy = nlohmann::json::array();
        for (size_t i = 0; i < r.slotBusy.size(); ++i) busy.push_back(Round3(r.BusyShare(i)));
        rooms.push_back({{"level", r.level},
                         {"visit", r.visit},
                         {"room", r.room},
                         {"served", r.served},
                         {"servedPerMinute", Round3(r.ServedPerMinute())},
                         {"maxQueue", r.maxQueue},
                         {"meanQueue", Round3(r.MeanQueue())},
                         {"slotBusyShare", busy},
                         {"queue", Series(r.queue)}});
    }
    j["rooms"] = rooms;
    return j;
}

std::string ReportHtml(const PlayStatistics& stats) {
    std::string html =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Economy report</title>"
        "<style>body{font-family:sans-serif;margin:20px}figure{margin:8px 0}td,th{padding:2px 8px}</style>"
        "</head><body><h1>Economy report</h1>\n";
    html += fmt::format("<p>{:.1f} game minutes, {} coins earned.</p>\n", stats.Seconds() / 60.0,
                        stats.CoinsEarned());
    html +=
        "<h2>Levels completed</h2><table><tr><th>level</th><th>game minute</th><th>minutes played</th></tr>";
    for (const LevelCompletion& c : stats.Completions())
        html += fmt::format("<tr><td>{}</td><td>{:.2f}</td><td>{:.2f}</td></tr>", Escape(c.level),
                            c.time / 60.0, (c.time - c.started) / 60.0);
    html += "</table>\n";

    html += Chart("Balance", "min", {{"balance", COLORS[0], Minutes(stats.Balance())}});
    std::vector<std::pair<double, double>> perMinute;
    for (size_t i = 0; i < stats.CoinsPerMinute().size(); ++i)
        perMinute.push_back({static_cast<double>(i), static_cast<double>(stats.CoinsPerMinute()[i])});
    html += Chart("Coins earned per minute", "min", {{"coins", COLORS[1], perMinute}}, true);
    std::vector<std::pair<double, double>> prices;
    for (const Purchase& p : stats.Purchases())
        prices.push_back({p.time / 60.0, static_cast<double>(p.price)});
    html += Chart("Purchases (price at game minute)", "min", {{"price", COLORS[3], prices}}, true);
    html += Chart("Children", "min",
                  {{"in", COLORS[0], Minutes(stats.ChildrenIn())},
                   {"served", COLORS[1], Minutes(stats.ChildrenServed())},
                   {"home", COLORS[2], Minutes(stats.ChildrenHome())}});
    std::vector<Line> queues;
    size_t color = 0;
    for (const RoomStats& r : stats.Rooms())
        queues.push_back({Played(r) + " " + r.room, COLORS[color++ % 6], Minutes(r.queue)});
    html += Chart("Room queues", "min", queues);

    html +=
        "<h2>Purchases</h2><table><tr><th>game minute</th><th>level</th><th>room</th><th>slot</th>"
        "<th>price</th></tr>";
    for (const Purchase& p : stats.Purchases())
        html += fmt::format("<tr><td>{:.2f}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>",
                            p.time / 60.0, Escape(p.level), p.room, p.slot, p.price);
    html +=
        "</table>\n<h2>Upgrades, helpers and earnings while away</h2><table><tr><th>game minute</th>"
        "<th>level</th><th>what</th><th>coins</th></tr>";
    for (const UpgradePurchase& u : stats.Upgrades())
        html += fmt::format("<tr><td>{:.2f}</td><td>{}</td><td>{} to level {}</td><td>{}</td></tr>", u.time / 60.0,
                            Escape(u.level), u.upgrade, u.toLevel, u.price);
    for (const HelperHire& h : stats.Hires())
        html += fmt::format("<tr><td>{:.2f}</td><td>{}</td><td>helper {} hired</td><td>{}</td></tr>", h.time / 60.0,
                            Escape(h.level), h.helper, h.price);
    for (const AwayCollection& a : stats.AwayCollections())
        html += fmt::format("<tr><td>{:.2f}</td><td>{}</td><td>collected for {} min away</td><td>+{}</td></tr>",
                            a.time / 60.0, Escape(a.level), a.awaySeconds / 60, a.coins);
    html +=
        "</table>\n<h2>Rooms</h2><table><tr><th>level</th><th>room</th><th>served</th><th>served a "
        "minute</th>"
        "<th>max queue</th><th>mean queue</th><th>slot busy share</th></tr>";
    for (const RoomStats& r : stats.Rooms()) {
        std::string busy;
        for (size_t i = 0; i < r.slotBusy.size(); ++i)
            busy += fmt::format("{}{:.0f}%", i ? " " : "", 100.0 * r.BusyShare(i));
        html += fmt::format(
            "<tr><td>{}</td><td>{}</td><td>{}</td><td>{:.2f}</td><td>{}</td><td>{:.2f}</td><td>{}</td></tr>",
            Escape(Played(r)), r.room, r.served, r.ServedPerMinute(), r.maxQueue, r.MeanQueue(), busy);
    }
    return html + "</table></body></html>\n";
}

std::filesystem::path HtmlPathFor(const std::filesystem::path& file) {
    std::filesystem::path html = file;
    return html.replace_extension(".html");
}

std::string CheckReportName(const std::filesystem::path& file) {
    if (HtmlPathFor(file) != file) return {};
    return "the report file '" + file.string() + "' is named like its page: give it another extension";
}

bool WriteReport(const PlayStatistics& stats, const std::filesystem::path& file, std::string& error) {
    const std::filesystem::path html = HtmlPathFor(file);
    if (error = CheckReportName(file); !error.empty()) return false;
    const std::pair<std::filesystem::path, std::string> outputs[] = {{file, ReportJson(stats).dump(2) + "\n"},
                                                                     {html, ReportHtml(stats)}};
    for (const auto& [path, text] : outputs) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            error = "cannot write the report file '" + path.string() + "'";
            return false;
        }
    }
    return true;
}

}  // namespace Stats
