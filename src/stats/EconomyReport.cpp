/*
 * Turns collected play statistics into a JSON report and an HTML page about the same run.
 * WriteReport checks the file name, builds both texts and then writes them, JSON first. ReportHtml
 * fills its tables straight from the statistics and, when the chart library can be read, embeds
 * the output of ReportJson for the page script to draw. The key names and the time and value pairs
 * in that JSON are therefore a contract with the script: a change on one side needs the same
 * change on the other. Times stay in seconds in the JSON and become minutes in the tables and
 * charts.
 */
#include "stats/EconomyReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "stats/PlayStatistics.h"

namespace Stats {

namespace {

// Rounds to three decimals, so a time in seconds keeps its milliseconds: 12.34567 becomes 12.346.
double Round3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

// Each sample becomes a two-element array: a value of 40 at 61.5 seconds is written as [61.5,40].
// The page script takes index 0 as seconds and index 1 as the value.
nlohmann::json Series(const std::vector<TimedValue>& values) {
    // Starting from an explicit array makes an empty series come out as [] and not null, so the
    // script can map over it without a check.
    nlohmann::json out = nlohmann::json::array();
    for (const TimedValue& v : values) out.push_back({Round3(v.time), v.value});
    return out;
}

// A level's name, with the count of its play when the run came back to it ("Level1, play 2").
std::string Played(const RoomStats& r) {
    // A first play shows the bare level name. The page script builds the same label for the room
    // charts, so the two wordings must be kept in step.
    return r.visit > 1 ? r.level + ", play " + std::to_string(r.visit) : r.level;
}

// Works in one pass over the input, so the ampersand of an entity it has just added is not escaped
// again. Quotes stay as they are, which means the result fits element text but not attribute
// values.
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

// The charts' library: Debian's Chart.js, read when the page is written so that the page stands alone
// (no network, no file beside it). KG_CHARTJS names another copy.
std::string ChartLibrary() {
    const char* custom = std::getenv("KG_CHARTJS");
    // A KG_CHARTJS that is set but empty counts as not set. One that names an unreadable file does
    // not fall back to the standard path.
    std::ifstream in(custom && *custom ? custom : "/usr/share/javascript/chart.js/chart.min.js",
                     std::ios::binary);
    // An empty result is the signal for no charts: ReportHtml then shows a note and leaves the
    // scripts out.
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The page's own script: draws the charts from REPORT (the report's JSON) and leaves what it drew in the
// body's data attributes (charts, their smallest tick count, legends, script errors) for checkers.
constexpr const char* REPORT_SCRIPT = R"js(
(function () {
  const R = REPORT, end = R.gameSeconds / 60;
  const box = document.getElementById('charts'), rooms = document.getElementById('rooms');
  if (typeof Chart === 'undefined') { document.body.dataset.charts = 'none'; return; }
  Chart.defaults.animation = false;
  Chart.defaults.font.size = 12;
  const palette = ['#1f5fa8', '#e07b00', '#2f9e44', '#c92a2a', '#7048e8', '#8c564b'];
  // Where each level began: a dashed line across every time chart, with the level's name at the top of
  // the large charts; a level still being played when the run ended starts where the last one ended.
  const marks = R.levelsCompleted.map(c => ({x: c.started / 60, text: c.level}));
  const played = [...new Set(R.rooms.map(r => r.level + ':' + r.visit))];
  if (R.levelsCompleted.length && played.length > R.levelsCompleted.length) {
    const last = R.levelsCompleted[R.levelsCompleted.length - 1];
    const next = R.rooms[R.rooms.length - 1];
    marks.push({x: last.time / 60, text: next.level});
  }
  const levelLines = {id: 'levelLines', afterDatasetsDraw(chart) {
    const x = chart.scales.x, y = chart.scales.y, g = chart.ctx, small = chart.config.options.small;
    if (!x || !y) return;
    g.save();
    g.strokeStyle = '#999'; g.fillStyle = '#555'; g.setLineDash([4, 3]); g.font = '10px sans-serif';
    marks.forEach(m => {
      if (m.x < x.min || m.x > x.max) return;
      const px = x.getPixelForValue(m.x);
      g.beginPath(); g.moveTo(px, y.top); g.lineTo(px, y.bottom); g.stroke();
      if (!small) g.fillText(m.text, px + 3, y.top + 10);
    });
    g.restore();
  }};
  let drawn = 0, minTicks = Infinity, legends = 0;
  function chart(parent, cls, title, datasets, opts) {
    const div = document.createElement('div');
    div.className = cls;
    const canvas = document.createElement('canvas');
    div.appendChild(canvas);
    parent.appendChild(div);
    opts = opts || {};
    const c = new Chart(canvas, {
      type: opts.type || 'line', data: {datasets: datasets}, plugins: [levelLines],
      options: {maintainAspectRatio: false, parsing: false, small: cls === 'small',
        plugins: {title: {display: true, text: title}, legend: {display: opts.legend !== false, position: 'bottom'}},
        scales: {x: {type: 'linear', min: opts.xMin || 0, max: opts.xMax === undefined ? end : opts.xMax,
                     title: {display: true, text: opts.xTitle || 'game minutes'}},
                 y: {beginAtZero: true, title: {display: true, text: opts.yTitle || ''},
                     suggestedMax: opts.whole ? 5 : undefined, ticks: opts.whole ? {precision: 0} : {}}}}});
    drawn++;
    minTicks = Math.min(minTicks, c.scales.x.ticks.length, c.scales.y.ticks.length);
    if (c.legend && c.legend.legendItems && c.legend.legendItems.length) legends++;
    return c;
  }
  const pts = series => series.map(p => ({x: p[0] / 60, y: p[1]}));
  const line = (label, data, i) => ({label: label, data: data, borderColor: palette[i % 6],
                                     backgroundColor: palette[i % 6], pointRadius: 0, borderWidth: 1.5,
                                     stepped: true});
  chart(box, 'chart', 'Balance', [line('coins held', pts(R.balance), 0)], {yTitle: 'coins', whole: true});
  chart(box, 'chart', 'Coins earned per game minute',
        [{label: 'coins', data: R.coinsPerMinute.map((v, i) => ({x: i + 0.5, y: v})), backgroundColor: palette[1],
          barPercentage: 1, categoryPercentage: 1}],
        {type: 'bar', yTitle: 'coins', whole: true, legend: false});
  const roomNames = [...new Set(R.purchases.map(p => p.room))].sort();
  chart(box, 'chart', 'Purchases: price paid', roomNames.map((room, i) => ({type: 'scatter', label: room,
        data: R.purchases.filter(p => p.room === room).map(p => ({x: p.time / 60, y: p.price})),
        backgroundColor: palette[i % 6], pointRadius: 4})), {yTitle: 'coins', whole: true});
  chart(box, 'chart', 'Children', [line('brought in', pts(R.children.in), 0),
        line('handed back', pts(R.children.served), 1), line('taken home', pts(R.children.home), 2)],
        {yTitle: 'children (total)', whole: true});
  let queueMax = 1;
  R.rooms.forEach(r => r.queue.forEach(p => { queueMax = Math.max(queueMax, p[1]); }));
  // One small chart a room and play of a level, over the minutes that level was played.
  R.rooms.forEach((r, i) => {
    const q = pts(r.queue);
    const from = q.length ? Math.floor(q[0].x) : 0, to = q.length ? Math.ceil(q[q.length - 1].x) : end;
    const c = chart(rooms, 'small', (r.visit > 1 ? r.level + ', play ' + r.visit : r.level) + ': ' + r.room,
                    [line('queue', q, i % 4)], {yTitle: 'children queued', whole: true, legend: false,
                                                xMin: from, xMax: Math.max(to, from + 1)});
    c.options.scales.y.max = queueMax; c.update();
  });
  document.body.dataset.charts = String(drawn);
  document.body.dataset.minTicks = String(drawn ? minTicks : 0);
  document.body.dataset.legends = String(legends);
})();
)js";

}  // namespace

// Builds the whole report as one object. The lists start as explicit arrays, so a run with no
// purchases, upgrades or hires still writes [] for them, and the page script can filter and map
// without testing for null.
nlohmann::json ReportJson(const PlayStatistics& stats) {
    nlohmann::json j;
    j["gameSeconds"] = Round3(stats.Seconds());
    j["coinsEarned"] = stats.CoinsEarned();
    j["balance"] = Series(stats.Balance());
    j["coinsPerMinute"] = stats.CoinsPerMinute();
    nlohmann::json purchases = nlohmann::json::array();
    // Here last is the time of the previous purchase in the same level, with 0 standing for none
    // yet.
    double last = 0.0, longest = 0.0;
    std::string level;
    for (const Purchase& p : stats.Purchases()) {
        // A change of level restarts the gap, so the time between the last purchase of one level
        // and the first of the next is not counted. With purchases at 10 and 40 in one level and
        // at 100 and 120 in the next, the gaps are 30 and 20 and the longest is 30.
        if (p.level != level) last = 0.0, level = p.level;
        purchases.push_back({{"time", Round3(p.time)},
                             {"level", p.level},
                             {"room", p.room},
                             {"slot", p.slot},
                             {"price", p.price}});
        // Uses the unrounded times; only the final maximum is rounded. With fewer than two
        // purchases in a level there is no gap, and the result can stay 0.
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
        helpers.push_back(
            {{"time", Round3(h.time)}, {"level", h.level}, {"helper", h.helper}, {"price", h.price}});
    j["helpers"] = helpers;
    nlohmann::json away = nlohmann::json::array();
    for (const AwayCollection& a : stats.AwayCollections())
        away.push_back({{"time", Round3(a.time)},
                        {"level", a.level},
                        {"coins", a.coins},
                        {"awaySeconds", a.awaySeconds}});
    j["awayEarnings"] = away;
    nlohmann::json completions = nlohmann::json::array();
    // The script draws its level lines from the start times, and uses the last completion time as
    // the start of a level still under way when the run ended.
    for (const LevelCompletion& c : stats.Completions())
        completions.push_back({{"level", c.level}, {"time", Round3(c.time)}, {"started", Round3(c.started)}});
    j["levelsCompleted"] = completions;
    j["children"] = {{"in", Series(stats.ChildrenIn())},
                     {"served", Series(stats.ChildrenServed())},
                     {"home", Series(stats.ChildrenHome())}};
    nlohmann::json rooms = nlohmann::json::array();
    // The level and visit fields together tell one play from another. The script counts the
    // distinct pairs and compares them with the completed levels to find out whether a further
    // level was being played at the end.
    for (const RoomStats& r : stats.Rooms()) {
        nlohmann::json busy = nlohmann::json::array();
        nlohmann::json bought = nlohmann::json::array();
        // Both share lists get one entry for each element of slotBusy, so the same index means the
        // same slot in either list.
        for (size_t i = 0; i < r.slotBusy.size(); ++i) {
            busy.push_back(Round3(r.BusyShare(i)));
            // The share of the room's time that the slot has work time for: 120 of 300 seconds
            // gives 0.4. A room with no time yet, or a slot beyond the end of slotWork, gives 0
            // instead of a division by zero or a read past the end.
            bought.push_back(
                Round3(r.seconds > 0.0 && i < r.slotWork.size() ? r.slotWork[i] / r.seconds : 0.0));
        }
        rooms.push_back({{"level", r.level},
                         {"visit", r.visit},
                         {"room", r.room},
                         {"served", r.served},
                         {"servedPerMinute", Round3(r.ServedPerMinute())},
                         {"maxQueue", r.maxQueue},
                         {"meanQueue", Round3(r.MeanQueue())},
                         {"slotBusyShare", busy},
                         {"slotBoughtShare", bought},
                         {"queue", Series(r.queue)}});
    }
    j["rooms"] = rooms;
    return j;
}

// Assembles the page from top to bottom, and the order matters: the error listener comes first,
// the chart containers come before the scripts that look them up, and the scripts come last. The
// tables need no script, so they are complete even without the chart library.
std::string ReportHtml(const PlayStatistics& stats) {
    // The listener in the head is registered before any later script runs, so an error in the
    // library, the data or the drawing script is recorded in the body's errors attribute.
    std::string html =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Economy report</title>"
        "<style>body{font-family:sans-serif;margin:20px;color:#222}td,th{padding:2px 8px;text-align:right}"
        "th{background:#f3f0ea}.charts{display:flex;flex-wrap:wrap;gap:16px}.chart{width:640px;height:260px}"
        ".small{width:300px;height:180px}.note{color:#a00}</style>"
        "<script>window.__errors=[];window.addEventListener('error',function(e){window.__errors.push("
        "String(e.message));document.body.dataset.errors=window.__errors.join('|');});</script>"
        "</head><body><h1>Economy report</h1>\n";
    html += fmt::format("<p>{:.1f} game minutes, {} coins earned.</p>\n", stats.Seconds() / 60.0,
                        stats.CoinsEarned());
    html +=
        "<h2>Levels completed</h2><table><tr><th>level</th><th>game minute</th><th>minutes played</th></tr>";
    // Shows when the level ended and how long it took: started at 600 seconds and completed at 900
    // gives 15.00 and 5.00.
    for (const LevelCompletion& c : stats.Completions())
        html += fmt::format("<tr><td>{}</td><td>{:.2f}</td><td>{:.2f}</td></tr>", Escape(c.level),
                            c.time / 60.0, (c.time - c.started) / 60.0);
    html += "</table>\n";
    // Read once and used for two decisions, the note just below and the scripts at the end, so the
    // page cannot show the note and the charts together.
    const std::string library = ChartLibrary();
    if (library.empty())
        html +=
            "<p class=\"note\">The charts need Chart.js (Debian's libjs-chart.js, which "
            "scripts/install-deps.sh "
            "installs, or a copy named by KG_CHARTJS); the tables below are complete without it.</p>\n";
    // The script finds these two containers by their ids, charts for the large charts and rooms
    // for the small ones, so the ids must match those in REPORT_SCRIPT.
    html +=
        "<div class=\"charts\" id=\"charts\"></div>\n<h2>Room queues</h2><div class=\"charts\" "
        "id=\"rooms\"></div>\n";

    html +=
        "<h2>Purchases</h2><table><tr><th>game minute</th><th>level</th><th>room</th><th>slot</th>"
        "<th>price</th></tr>";
    for (const Purchase& p : stats.Purchases())
        html += fmt::format("<tr><td>{:.2f}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>",
                            p.time / 60.0, Escape(p.level), p.room, p.slot, p.price);
    html +=
        "</table>\n<h2>Upgrades, helpers and earnings while away</h2><table><tr><th>game minute</th>"
        "<th>level</th><th>what</th><th>coins</th></tr>";
    // Three loops fill one table, so the rows are grouped by kind and do not run in time order
    // across the kinds.
    for (const UpgradePurchase& u : stats.Upgrades())
        html += fmt::format("<tr><td>{:.2f}</td><td>{}</td><td>{} to level {}</td><td>{}</td></tr>",
                            u.time / 60.0, Escape(u.level), u.upgrade, u.toLevel, u.price);
    for (const HelperHire& h : stats.Hires())
        html += fmt::format("<tr><td>{:.2f}</td><td>{}</td><td>helper {} hired</td><td>{}</td></tr>",
                            h.time / 60.0, Escape(h.level), h.helper, h.price);
    // The plus sign marks coins received, since the same column holds prices paid in the rows
    // above.
    for (const AwayCollection& a : stats.AwayCollections())
        html +=
            fmt::format("<tr><td>{:.2f}</td><td>{}</td><td>collected for {} min away</td><td>+{}</td></tr>",
                        a.time / 60.0, Escape(a.level), a.awaySeconds / 60, a.coins);
    html +=
        "</table>\n<h2>Rooms</h2><p>Slot busy share: the share of the time since the slot was bought that a "
        "child used it; a slot never bought says so.</p><table><tr><th>level</th><th>room</th><th>served</th>"
        "<th>served a minute</th><th>max queue</th><th>mean queue</th><th>slot busy share</th></tr>";
    for (const RoomStats& r : stats.Rooms()) {
        std::string busy;
        for (size_t i = 0; i < r.slotBusy.size(); ++i) {
            // No work time means the slot was never bought. The table says so in words, where the
            // JSON has a bought share of 0, so that an unbought slot is not mistaken for a bought
            // one that stood idle.
            const bool bought = i < r.slotWork.size() && r.slotWork[i] > 0.0;
            // Entries are joined by single spaces, with none before the first. A first slot with a
            // share of 0.456 and an unbought second one read as 46% followed by the words; the
            // non-breaking space keeps those two words on one line.
            busy += bought ? fmt::format("{}{:.0f}%", i ? " " : "", 100.0 * r.BusyShare(i))
                           : std::string(i ? " " : "") + "not&nbsp;bought";
        }
        // The play count is added before escaping, so the level cell is escaped as a whole.
        html += fmt::format(
            "<tr><td>{}</td><td>{}</td><td>{}</td><td>{:.2f}</td><td>{}</td><td>{:.2f}</td><td>{}</td></tr>",
            Escape(Played(r)), r.room, r.served, r.ServedPerMinute(), r.maxQueue, r.MeanQueue(), busy);
    }
    html += "</table>\n";
    // Without the library the script would stop at its first check, so the data and the script are
    // left out too.
    if (!library.empty()) {
        // The compact dump also serves as a JavaScript literal. Escaping the slash leaves the data
        // unchanged, because a backslash before a slash in a string reads as the plain slash. The
        // search goes on 3 characters further, past the text just put in. Strings must be valid
        // UTF-8, or nlohmann's dump throws.
        std::string data = ReportJson(stats).dump();
        // The data sits inside a script element: "</" would end it early.
        for (size_t at = data.find("</"); at != std::string::npos; at = data.find("</", at + 3))
            data.replace(at, 2, "<\\/");
        // The order is fixed: the library defines Chart, the second element defines REPORT, and
        // the last one uses both as soon as it is parsed.
        html += "<script>" + library + "</script>\n<script>const REPORT=" + data + ";</script>\n<script>" +
                REPORT_SCRIPT + "</script>\n";
    }
    return html + "</body></html>\n";
}

// Works on a copy, as replace_extension changes the path in place. The page lands beside the
// report: out/run.json gives out/run.html, and a name with no extension gets one.
std::filesystem::path HtmlPathFor(const std::filesystem::path& file) {
    std::filesystem::path html = file;
    return html.replace_extension(".html");
}

// Returns an empty string for a usable name and the message otherwise. The name run.html maps to
// itself, so the page would overwrite the JSON report, and it is refused.
std::string CheckReportName(const std::filesystem::path& file) {
    if (HtmlPathFor(file) != file) return {};
    return "the report file '" + file.string() + "' is named like its page: give it another extension";
}

// Returns false with the reason in error, or true with error empty. A failure on the page leaves
// the JSON file that was written before it in place.
bool WriteReport(const PlayStatistics& stats, const std::filesystem::path& file, std::string& error) {
    const std::filesystem::path html = HtmlPathFor(file);
    // The assignment also clears any message the caller passed in, which is why error is empty
    // after a success.
    if (error = CheckReportName(file); !error.empty()) return false;
    // Both texts are complete before a file is opened, so an exception while building them leaves
    // existing files untouched. The file gets an indented dump, while the page embeds a compact
    // one.
    const std::pair<std::filesystem::path, std::string> outputs[] = {{file, ReportJson(stats).dump(2) + "\n"},
                                                                     {html, ReportHtml(stats)}};
    for (const auto& [path, text] : outputs) {
        // Truncation replaces an earlier report of the same name. Binary mode keeps the line ends
        // as they were built on every platform.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        // Pushes the buffered text out before the test below. Without it, a full disk might only
        // show when the destructor closes the stream, where the failure would go unseen. A file
        // that could not be opened fails the same test.
        out.flush();
        if (!out) {
            error = "cannot write the report file '" + path.string() + "'";
            return false;
        }
    }
    return true;
}

}  // namespace Stats
