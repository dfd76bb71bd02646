// Times the editor on indexes of the format's largest size (65,535 entries,
// 32,768 paths) on real files.
//
// The screens, on an index of its own whose paths lack their "\" (so that
// the path list's Esc rewrites the whole table): runs of keys through the
// file list and the path list, each with its slowest single key, which is
// to answer within a frame (16 ms).
//
// The tag scans, on the index that scripts/bench gives the other tools
// (bench/make_index next to this program builds it), next to VORLA-DUPS on
// that same index, as processor time: each scan is to take no longer than
// the run of VORLA-DUPS it is set beside. The scans' progress is counted
// too: how often the screen was shown, and the longest time it went unshown.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/index_file.h"
#include "core/index_format.h"
#include "edit/editor_frame.h"
#include "edit/file_list.h"
#include "edit/index_chooser.h"
#include "edit/keys.h"
#include "edit/path_list.h"
#include "edit/tagging.h"
#include "edit/writers.h"
#include "platform/console.h"
#include "platform/posix_file_system.h"

namespace vorla {
namespace {

constexpr double kFrameMs = 16.0;

double wallMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double cpuMs() {
  timespec t;
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Scripted keys; the time from handing out a key to the next wait for one
// is that key's answer time. Shown screens are counted and timed for the
// scans' progress, not kept.
class TimingBackend : public ScreenBackend {
 public:
  struct Slowest {
    int key = 0;
    double wall = 0, cpu = 0;
  };

  void addKeys(const std::vector<int>& keys) {
    keys_.insert(keys_.end(), keys.begin(), keys.end());
  }
  void show(const ScreenImage&) override {
    ++shows;
    double now = wallMs();
    longestUnshown = std::max(longestUnshown, now - lastShow_);
    lastShow_ = now;
  }
  int readKey() override {
    note(wallMs(), cpuMs());
    if (keys_.empty()) return kInputEnded;
    lastKey_ = keys_.front();
    keys_.pop_front();
    handedOut_ = true;
    handedWall_ = wallMs();
    handedCpu_ = cpuMs();
    return lastKey_;
  }
  int peekKey() override { return keys_.empty() ? 0 : keys_.front(); }
  void beep(int, int) override {}

  void startRun() {
    slowest = {};
    handedOut_ = false;
    shows = 0;
    longestUnshown = 0;
    lastShow_ = wallMs();
  }
  // The last key of a run is answered when the screen returns.
  void endRun() {
    double wall = wallMs();
    note(wall, cpuMs());
    longestUnshown = std::max(longestUnshown, wall - lastShow_);
  }

  Slowest slowest;  // by processor time
  size_t shows = 0;
  double longestUnshown = 0;

 private:
  void note(double wall, double cpu) {
    if (handedOut_ && cpu - handedCpu_ > slowest.cpu)
      slowest = {lastKey_, wall - handedWall_, cpu - handedCpu_};
    handedOut_ = false;
  }

  std::deque<int> keys_;
  bool handedOut_ = false;
  int lastKey_ = 0;
  double handedWall_ = 0, handedCpu_ = 0, lastShow_ = 0;
};

std::string keyName(int key) {
  struct Named {
    int key;
    const char* name;
  };
  static const Named kNames[] = {
      {kKeyEsc, "Esc"},       {kKeyEnter, "Enter"},     {kKeyTab, "Tab"},
      {kKeyShiftTab, "S-Tab"}, {kKeyPgDn, "PgDn"},       {kKeyPgUp, "PgUp"},
      {kKeyUp, "Up"},         {kKeyDown, "Down"},       {kKeyAltMinus, "Alt-minus"},
      {functionKey(2), "F2"}, {functionKey(3), "F3"},   {functionKey(5), "F5"},
      {functionKey(6), "F6"}, {functionKey(7), "F7"},   {functionKey(8), "F8"},
      {functionKey(10), "F10"}, {altDigit('1'), "Alt-1"}, {altLetter('M'), "Alt-M"},
  };
  for (const Named& n : kNames)
    if (n.key == key) return n.name;
  if (key > 32 && key < 127) return std::string("'") + static_cast<char>(key) + "'";
  return std::to_string(key);
}

// The screens' own index: names F0000000.ZIP up, paths without "\".
void writeScreenIndex(const std::string& file) {
  std::vector<FileEntry> records;
  for (uint32_t n = 0; n < kMaxFileCount; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "F%07uZIP", n);
    records.push_back({packedNameFrom(name), static_cast<uint16_t>(n % kMaxPathCount)});
  }
  std::vector<PathEntry> paths;
  for (int32_t p = 0; p < kMaxPathCount; ++p)
    paths.push_back(pathEntryFrom("C:\\FILES\\AREA" + std::to_string(p)));  // no "\": rewritten
  std::string bytes = encodeIndexFile(records, paths);
  std::ofstream(file, std::ios::binary) << bytes;
}

struct Bench {
  PosixFileSystem fs;
  BufferConsole console;
  Host host{fs, console};
  TimingBackend script;
  Screen screen{script};
  std::unique_ptr<Editor> editor;
  bool allWithinFrame = true;

  bool load(const std::string& indexName) {
    editor = std::make_unique<Editor>(host, screen);
    editor->state.model.indexName = indexName;
    return !loadIndex(*editor).failed();
  }

  void timeKeys(const char* label, const std::vector<int>& keys, Failure (*run)(Editor&)) {
    script.addKeys(keys);
    script.startRun();
    double start = wallMs();
    Failure failure = run(*editor);
    double ms = wallMs() - start;
    script.endRun();
    const TimingBackend::Slowest& s = script.slowest;
    bool late = s.cpu > kFrameMs;
    allWithinFrame = allWithinFrame && !late;
    std::printf("%-38s %8.1f ms, slowest key %-9s cpu %5.1f ms (wall %5.1f)%s%s\n", label, ms,
                keyName(s.key).c_str(), s.cpu, s.wall, late ? "  LATE" : "",
                failure.failed() ? "  FAILED" : "");
  }
};

// Keys as text, "\r" Enter.
std::vector<int> text(const std::string& s) { return std::vector<int>(s.begin(), s.end()); }

void timeScreens(Bench& b, const std::string& indexName) {
  if (!b.load(indexName)) {
    std::printf("cannot load %s\n", indexName.c_str());
    return;
  }
  std::printf("The screens, on %s: every key within %.0f ms of processor time\n",
              "65,535 entries and 32,768 paths", kFrameMs);
  std::vector<int> pages(6554, kKeyPgDn);
  pages.push_back(kKeyEsc);
  b.timeKeys("file list, every page (6,554)", pages, runFileList);
  std::vector<int> moves = {altLetter('M'), kKeyAltMinus, kKeyUp, kKeyPgUp, kKeyDown,
                            altDigit('1'), functionKey(3), '4', '0', '0', '0', '0', kKeyEnter,
                            functionKey(2), functionKey(5), functionKey(6), kKeyEsc};
  b.timeKeys("file list, moves, F3, F2, F5, F6", moves, runFileList);
  b.timeKeys("file list, F7 flips every tag", {functionKey(7), kKeyEsc}, runFileList);
  b.timeKeys("file list, Tab and S-Tab find tags", {kKeyTab, kKeyShiftTab, kKeyEsc}, runFileList);
  b.timeKeys("file list, F8 then Tab finds no tag", {functionKey(8), kKeyTab, kKeyEsc},
             runFileList);
  b.timeKeys("file list, F10 menu, Esc", {functionKey(10), kKeyEsc, kKeyEsc}, runFileList);
  std::vector<int> pathPages(3277, kKeyPgDn);
  pathPages.push_back(kKeyEsc);
  b.timeKeys("path list, every page, Esc writes", pathPages, runPathList);
  b.timeKeys("path list, Esc (nothing to write)", {kKeyEsc}, runPathList);
  b.timeKeys("path list, one path typed, Esc", {'X', kKeyEsc}, runPathList);
}

// The writers of main menu items 5 and 6 write a whole index through a
// temporary file that is synced before it takes its name: the key that
// starts one is answered when the new index is safely in place.
void timeWriters(Bench& b, const std::string& indexName) {
  if (!b.load(indexName)) return;
  std::printf("\nThe writers, on the same index (a new file, synced, then renamed):\n");
  b.timeKeys("F7 flips every tag", {functionKey(7), kKeyEsc}, runFileList);
  auto writeTagged = [](Editor& editor) {
    writeTaggedToNewIndex(editor);
    return Failure{};
  };
  b.timeKeys("item 5, 65,535 entries to a new IDX", text("NEW.IDX\r"), writeTagged);
  b.timeKeys("item 5 again, over it", text("NEW.IDX\rY"), writeTagged);
  b.timeKeys("F8, F2 tags one entry", {functionKey(8), functionKey(2), kKeyEsc}, runFileList);
  auto deleteTagged = [](Editor& editor) {
    deleteTaggedFromIndex(editor);
    return Failure{};
  };
  b.timeKeys("item 6 deletes it: 65,534 kept", text("Y"), deleteTagged);
}

struct Scan {
  const char* label;
  int item;
  bool closeMatch;
  std::vector<int> keys;
  int dupsRun;  // the VORLA-DUPS run it is held to
};

struct DupsRun {
  const char* label;
  std::vector<std::string> args;
  double cpu = 0;
};

// Best processor time of `rounds` runs, for a scan and for the VORLA-DUPS
// run it is held to alike: with three, one slow moment of the machine on
// either side decided the verdict.
constexpr int kRounds = 7;

// The program itself once, its report into /dev/null, or for the run with
// /C into REPORT.TXT, which item 6 imports (its run goes first): user +
// system time as the shell's time would show it, the best so far kept in
// run.cpu.
bool timeDups(const std::string& program, DupsRun& run) {
  const char* out = run.args.size() == 4 ? "REPORT.TXT" : "/dev/null";
  // Spawned, not forked: a fork would share this process's pages with the
  // child, and the next scan would pay a fault for each page it writes.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return false;
  double ms = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
              (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  run.cpu = std::min(run.cpu, ms);
  return true;
}

// Every entry of the index as a file list line: its path, then its name.
bool writeFileList(Host& host, const std::string& indexName, const std::string& listName) {
  SystemError err;
  std::unique_ptr<File> file = host.fs().open(indexName, OpenMode::kRead, &err);
  IndexInfo info;
  std::vector<PathEntry> paths;
  std::vector<FileEntry> records;
  if (!file || !readIndexInfo(*file, &info, &err) || !readPathTable(*file, info, &paths, &err) ||
      !readRecords(*file, 0, info.header.count, &records, &err))
    return false;
  std::string out;
  for (const FileEntry& r : records) {
    std::string name(r.name.begin(), r.name.end());
    std::string base = name.substr(0, 8), ext = name.substr(8);
    base.erase(base.find_last_not_of(' ') + 1);
    ext.erase(ext.find_last_not_of(' ') + 1);
    if (const PathEntry* path = pathFor(paths, r.pathNumber)) out += pathText(*path);
    out += base + (ext.empty() ? "" : "." + ext) + "\r\n";
  }
  std::ofstream(listName, std::ios::binary) << out;
  return true;
}

bool timeScans(Bench& b, const std::string& dupsProgram) {
  // The chooser of item 2 lists the folder; the second index is picked by
  // its place in the list.
  std::vector<std::string> listed = listMatches(b.host, "*.IDX");
  int secondAt = 0;
  for (size_t i = 1; i < listed.size(); ++i)
    if (listed[i] == "BIG2.IDX") secondAt = static_cast<int>(i);
  if (secondAt == 0) return false;
  std::vector<int> chooseSecond;
  for (int i = 1; i < secondAt; ++i) chooseSecond.push_back(kKeyDown);
  chooseSecond.push_back(kKeyEnter);

  std::vector<DupsRun> dups = {
      {"vorla-dups BIG", {"BIG", "/Q"}},
      {"vorla-dups BIG /C", {"BIG", "/Q", "/C"}},
      {"vorla-dups BIG BIG2", {"BIG", "BIG2", "/Q"}},
      {"vorla-dups BIG BIG2 /C", {"BIG", "BIG2", "/Q", "/C"}},
  };
  if (!writeFileList(b.host, "BIG.IDX", "FILES.LST")) return false;

  std::vector<Scan> scans = {
      {"1 Tag Duplicates", 1, false, {}, 0},
      {"1 Tag Duplicates, close match", 1, true, {}, 1},
      {"2 Tag Duplicates by IDX", 2, false, chooseSecond, 2},
      {"2 Tag Duplicates by IDX, close", 2, true, chooseSecond, 3},
      {"3 Tag by FileSpec ?*.*", 3, false, text("?*.*\r"), 0},
      {"4 Tag by Path Number 1-32768", 4, false, text("1\r32768\r"), 0},
      {"5 FileList Import, every entry", 5, false, text("FILES.LST\r"), 0},
      {"6 Dups Report Import (BIG2 /C)", 6, false, text("REPORT.TXT\r"), 3},
  };
  std::printf("\nThe tag scans on the index of scripts/bench (BIG.IDX, second index BIG2.IDX),\n"
              "processor time, best of %d, each held to the VORLA-DUPS run beside it:\n",
              kRounds);
  bool allFast = true;
  for (const Scan& scan : scans) {
    double best = 1e18, unshown = 0;
    size_t shows = 0;
    int32_t tagged = 0;
    // The scan's rounds and those of its VORLA-DUPS run take turns, so that
    // a slower or faster moment of the machine falls on both alike.
    DupsRun& beside = dups[scan.dupsRun];
    beside.cpu = 1e18;
    for (int r = 0; r < kRounds; ++r) {
      if (!timeDups(dupsProgram, beside)) {
        std::printf("bench: %s did not run\n", dupsProgram.c_str());
        return false;
      }
      if (!b.load("BIG.IDX")) return false;
      b.editor->state.closeMatch = scan.closeMatch;
      b.script.addKeys(scan.keys);
      b.script.startRun();
      double start = cpuMs();
      Failure failure = runTagOperation(*b.editor, scan.item);
      double cpu = cpuMs() - start;
      b.script.endRun();
      if (failure.failed()) return false;
      best = std::min(best, cpu);
      shows = b.script.shows;
      unshown = b.script.longestUnshown;
      tagged = b.editor->state.model.taggedCount;
    }
    bool fast = best <= beside.cpu;
    allFast = allFast && fast;
    std::printf("%-34s %7.1f ms  tagged %6d  %-24s %7.1f ms %s shown %4zu times, "
                "longest unshown %5.1f ms\n",
                scan.label, best, tagged, beside.label, beside.cpu, fast ? "ok  " : "SLOW", shows,
                unshown);
  }
  return allFast;
}

}  // namespace
}  // namespace vorla

int main(int argc, char** argv) {
  using namespace vorla;
  (void)argc;
  char pattern[] = "/tmp/vorla-bench-XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  std::string folder = pattern;
  // bench/make_index and bin/vorla-dups of the same build.
  std::filesystem::path benchDir = std::filesystem::absolute(argv[0]).parent_path();
  std::string makeIndex = (benchDir / "make_index").string();
  std::string dupsProgram = (benchDir.parent_path() / "bin" / "vorla-dups").string();
  if (::chdir(folder.c_str()) != 0) return 1;
  writeScreenIndex("SCREENS.IDX");
  // As scripts/bench makes them for the other tools.
  std::string make = "'" + makeIndex + "' BIG.IDX && '" + makeIndex + "' BIG2.IDX 65535 32768 777";
  int status = std::system(make.c_str());

  Bench b;
  timeScreens(b, "SCREENS.IDX");
  timeWriters(b, "SCREENS.IDX");
  bool fast = status == 0 && timeScans(b, dupsProgram);
  if (status != 0) std::printf("bench: %s failed\n", make.c_str());
  std::printf("\nevery key within a frame: %s; every tag scan as fast as VORLA-DUPS: %s\n",
              b.allWithinFrame ? "yes" : "NO", fast ? "yes" : "NO");

  std::error_code ec;
  std::filesystem::current_path("/", ec);
  std::filesystem::remove_all(folder, ec);
  return 0;
}
