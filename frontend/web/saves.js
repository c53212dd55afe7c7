// The page's saved game: the folder /saves of the game's file system lives in the page's IndexedDB.
// It is read in before the game starts; Module.kgSyncSaves (called by the game after every commit of its
// store, and here when the page is hidden) writes the folder's changed files back in one IndexedDB
// transaction, so a page closed mid-copy keeps the previous save or the new one. Copies never overlap: one
// asked for while another runs follows it.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  FS.mkdir("/saves");
  FS.mount(IDBFS, {}, "/saves");
  addRunDependency("saves");
  FS.syncfs(true, function (error) {
    if (error) console.error("saves: cannot read the saved game from IndexedDB: " + error);
    removeRunDependency("saves");
  });
});

var kgSyncRunning = false;
var kgSyncAgain = false;
Module["kgSyncSaves"] = function () {
  if (kgSyncRunning) {
    kgSyncAgain = true;
    return;
  }
  kgSyncRunning = true;
  FS.syncfs(false, function (error) {
    kgSyncRunning = false;
    if (error) console.error("saves: cannot write the saved game to IndexedDB: " + error);
    if (kgSyncAgain) {
      kgSyncAgain = false;
      Module["kgSyncSaves"]();
    } else if (!error) {
      Module["kgSavesWritten"] = (Module["kgSavesWritten"] || 0) + 1;
      if (Module["onSavesWritten"]) Module["onSavesWritten"]();
    }
  });
};

// A hidden page may be closed without another word: the game saves as at a level's end (PageHidden.cpp).
document.addEventListener("visibilitychange", function () {
  if (document.visibilityState !== "hidden" || !Module["calledRun"]) return;
  if (Module["onHidden"]) Module["onHidden"]();
  if (Module["_kg_page_hidden"]) Module["_kg_page_hidden"]();
  Module["kgSyncSaves"]();
});
