/*
 * Turns DOS-style names (an optional drive letter, either slash, any letter case) into host paths
 * through the host's drive table and file system, then opens, removes, renames, compares, searches
 * and replaces files by those names. resolveSeen does the one walk: it maps the drive, tidies the
 * components and matches each against its folder ignoring case. It leaves in Seen what the last
 * lookup found, which resolveDosName keeps as the name's kind. A FolderListings cache, when given,
 * lets many lookups share one listing per folder. ReplacementFile writes under a temporary name
 * and renames over the target only on commit.
 */
#include "platform/dos_files.h"

#include <algorithm>
#include <cerrno>
#include <cctype>

#include "platform/ascii.h"
#include "platform/process.h"

namespace vorla {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Empty components are dropped, as is a leading separator: "\A//B\" gives {"A", "B"}. Callers note
// a root themselves.
std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (isSeparator(c)) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// An empty folder leaves a relative bare name, and a folder already ending in "/" (the root) gets
// no second one.
std::string join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool equalIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (asciiUpper(a[i]) != asciiUpper(b[i]))
      return false;
  return true;
}

// What a lookup learnt of the entry it reached; unknown for "." and "..".
struct Seen {
  bool known = false;
  EntryKind kind = EntryKind::kNone;
};

// The component as it stands in `folder`: exact, else the first entry in
// byte order equal to it ignoring case, else as written.
std::string lookUp(Host& host, const std::string& folder,
                   const std::string& component, FolderListings* listings,
                   Seen* seen) {
  std::string exact = join(folder, component);
  *seen = {};
  // Dots pass through untouched and leave Seen unknown, so callers must ask the file system for
  // their kind.
  if (component == "." || component == "..") return exact;
  seen->known = true;
  seen->kind = host.fs().kindOf(exact);
  // An exact match wins even when a case variant would sort earlier.
  if (seen->kind != EntryKind::kNone) return exact;
  std::vector<DirEntry> own;
  const std::vector<DirEntry>* entries = &own;
  std::string where = folder.empty() ? "." : folder;
  SystemError err;
  if (listings) {
    entries = listFolder(host, where, listings);
    // A folder that cannot be listed yields the name as written, with the kind still kNone.
    if (!entries) return exact;
  } else if (!host.fs().listDirectory(where, &own, &err)) {
    return exact;
  }
  const DirEntry* best = nullptr;
  // Of several case variants, the smallest in byte order wins. Asked for "Readme" with "readme"
  // and "README" present, "README" is chosen, since 'R' sorts before 'r'.
  for (const DirEntry& e : *entries)
    if (equalIgnoringCase(e.name, component) && (!best || e.name < best->name))
      best = &e;
  if (!best) return exact;
  seen->kind = best->kind;
  return join(folder, best->name);
}

// The part before the last "/": "a/b" gives "a", "b" gives "." and "/b" gives "/".
std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// "README." names README, as on DOS. Done before ".." is taken, so no
// spelling ("...") climbs above a drive's root.
void dropTrailingDot(std::vector<std::string>* parts) {
  if (parts->empty()) return;
  std::string& last = parts->back();
  // "README." becomes "README" and "..." becomes "..", while "." and ".." stay as they are.
  if (last.size() > 1 && last.back() == '.' && last != "..") last.pop_back();
}

// "." skipped, ".." stopping at the root. True when a ".." had nowhere
// to go.
bool confine(std::vector<std::string>* parts,
             std::vector<std::string> kept = {}) {
  // kept begins as the working folder's components when a relative name is placed under them. For
  // example, {"..", "A"} over no components gives {"A"} and returns true.
  bool stopped = false;
  for (const std::string& p : *parts) {
    if (p == ".") continue;
    if (p == "..") {
      if (kept.empty()) stopped = true;
      else kept.pop_back();
      continue;
    }
    kept.push_back(p);
  }
  parts->swap(kept);
  return stopped;
}

bool hasDrive(const std::string& name) {
  return name.size() >= 2 && name[1] == ':' &&
         std::isalpha(static_cast<unsigned char>(name[0]));
}

char upper(char c) { return asciiUpper(c); }

bool isWithin(const std::string& path, const std::string& root) {
  // A root of "/" holds every absolute path. Any other root holds itself and paths continuing
  // after a "/", so "/d/cd" is within "/d" but "/dx" is not.
  if (root == "/") return !path.empty() && path[0] == '/';
  return path == root ||
         (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
          path[root.size()] == '/');
}

// The current drive, and the working folder's components below its root.
char locateWorkingFolder(Host& host, std::vector<std::string>* within) {
  within->clear();
  std::string cwd;
  if (!host.fs().realPath(".", &cwd)) return 0;
  char best = 0;
  std::string bestRoot;
  // The longest matching root wins, so a drive mapped inside another drive's folder claims the
  // paths under it. The result is 0 when no drive holds the working folder.
  for (const auto& [letter, folder] : host.drives()) {
    std::string root;
    if (!host.fs().realPath(folder.empty() ? "." : folder, &root) ||
        !isWithin(cwd, root))
      continue;
    if (!best || root.size() > bestRoot.size()) {
      best = letter;
      bestRoot = root;
    }
  }
  // For example, root "/srv" and working folder "/srv/a/b" give {"a", "b"}.
  if (best) *within = splitPath(cwd.substr(bestRoot == "/" ? 0 : bestRoot.size()));
  return best;
}

std::string joinDos(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty()) out += '\\';
    out += p;
  }
  return out;
}

// Where a name leads: the path itself, or the file at the end of its links.
std::string followLinks(FileSystem& fs, std::string path) {
  std::string target;
  // At most 40 hops, so a loop of links still ends. A relative target is taken from the link's own
  // folder.
  for (int hops = 0; hops < 40 && fs.readLink(path, &target); ++hops)
    path = target.empty() || target[0] == '/' || folderOf(path) == "."
               ? target
               : folderOf(path) + "/" + target;
  return path;
}

}  // namespace

const std::vector<DirEntry>* listFolder(Host& host, const std::string& hostPath,
                                        FolderListings* listings) {
  // A listing is made once per folder. A failed one is erased again, so the next call retries
  // instead of finding the failure cached.
  auto [it, added] = listings->byFolder.try_emplace(hostPath);
  if (added) {
    SystemError err;
    if (!host.fs().listDirectory(hostPath, &it->second, &err)) {
      listings->byFolder.erase(it);
      return nullptr;
    }
  }
  return &it->second;
}

bool resolveName(Host& host, const std::string& name, std::string* path,
                 SystemError* err) {
  return resolveName(host, name, path, err, nullptr);
}

namespace {

bool resolveSeen(Host& host, const std::string& name, std::string* path,
                 SystemError* err, FolderListings* listings, Seen* seen) {
  std::string rest = name;
  std::string base;
  bool onDrive = false;
  // A drive maps to its host folder, or to "." when mapped to nothing. An unmapped letter fails
  // with ENOENT.
  if (hasDrive(rest)) {
    char letter = upper(rest[0]);
    auto it = host.drives().find(letter);
    if (it == host.drives().end()) {
      *err = {ENOENT, std::string("drive ") + letter + ": is not mapped"};
      return false;
    }
    base = it->second.empty() ? "." : it->second;
    rest = rest.substr(2);
    onDrive = true;
  } else if (!rest.empty() && isSeparator(rest[0])) {
    base = "/";
  }

  std::vector<std::string> parts = splitPath(rest);
  dropTrailingDot(&parts);
  // Only drive names are confined below their root. Relative and absolute host names keep their
  // ".." components in the path as written.
  if (onDrive) confine(&parts);
  // Only an empty name gets here, since any separator sets the base to "/".
  if (parts.empty() && base.empty()) {
    *err = {ENOENT, "No such file or directory"};
    return false;
  }
  // Without a base, the walk builds a path relative to the working folder.
  std::string current = base;
  *seen = {};
  for (size_t i = 0; i < parts.size(); ++i) {
    current = lookUp(host, current, parts[i], listings, seen);
    // Nothing lies beneath a name that reaches nothing: the rest is taken
    // as written, as every lookup of it would find nothing either.
    if (seen->known && seen->kind == EntryKind::kNone) {
      for (++i; i < parts.size(); ++i) current = join(current, parts[i]);
      break;
    }
  }
  *path = current;
  return true;
}

}  // namespace

bool resolveName(Host& host, const std::string& name, std::string* path,
                 SystemError* err, FolderListings* listings) {
  Seen seen;
  return resolveSeen(host, name, path, err, listings, &seen);
}

ResolvedName resolveDosName(Host& host, const std::string& name) {
  return resolveDosName(host, name, nullptr);
}

ResolvedName resolveDosName(Host& host, const std::string& name,
                            FolderListings* listings) {
  ResolvedName r;
  r.name = name;
  Seen seen;
  r.resolved = resolveSeen(host, name, &r.path, &r.error, listings, &seen);
  if (!r.resolved) return r;
  // A drive root or a final "." or ".." leaves Seen unknown, so the kind is asked of the file
  // system directly.
  r.kind = seen.known ? seen.kind : host.fs().kindOf(r.path);
  return r;
}

char currentDrive(Host& host) {
  std::vector<std::string> within;
  return locateWorkingFolder(host, &within);
}

DataName resolveDataName(Host& host, const std::string& name) {
  DataName out;
  std::vector<std::string> parts;
  // A drive name is placed from that drive's root alone; the working folder counts only for names
  // without a drive.
  if (hasDrive(name)) {
    out.drive = upper(name[0]);
    parts = splitPath(name.substr(2));
    dropTrailingDot(&parts);
    confine(&parts);
    out.name = name;
    out.full = std::string(1, out.drive) + ":\\" + joinDos(parts);
    return out;
  }
  std::vector<std::string> within;
  out.drive = locateWorkingFolder(host, &within);
  bool fromRoot = !name.empty() && isSeparator(name[0]);
  parts = splitPath(name);
  dropTrailingDot(&parts);
  std::vector<std::string> start = fromRoot ? std::vector<std::string>() : within;
  // Example with working folder C:\PCB: "..\X" gives full "C:\X" and keeps the name as given.
  // "..\..\X" stops at the root, so its name becomes "C:\X" as well.
  bool stopped = confine(&parts, start);
  if (out.drive) {
    out.full = std::string(1, out.drive) + ":\\" + joinDos(parts);
  } else {
    // With no drive holding the working folder, full is a relative DOS path, or "." when nothing
    // is left.
    out.full = parts.empty() ? "." : joinDos(parts);
  }
  // Relative and never above the root: as a host path from the working
  // folder it already reaches the same file. An empty name stays empty
  // (a line left blank names no file).
  out.name = fromRoot || stopped ? out.full : name;
  return out;
}

std::string dataFileName(Host& host, const std::string& name) {
  return resolveDataName(host, name).name;
}

std::unique_ptr<File> openFile(Host& host, const std::string& name,
                               OpenMode mode, SystemError* err) {
  std::string path;
  if (!resolveName(host, name, &path, err)) return nullptr;
  return host.fs().open(path, mode, err);
}

std::unique_ptr<File> openFile(Host& host, const ResolvedName& name,
                               OpenMode mode, SystemError* err) {
  if (!name.resolved) {
    *err = name.error;
    return nullptr;
  }
  return host.fs().open(name.path, mode, err);
}

bool fileExists(Host& host, const std::string& name) {
  SystemError err;
  return openFile(host, name, OpenMode::kRead, &err) != nullptr;
}

bool fileExists(Host& host, const ResolvedName& name) {
  SystemError err;
  // A directory of that name does not count as an existing file.
  return name.kind == EntryKind::kFile &&
         openFile(host, name, OpenMode::kRead, &err) != nullptr;
}

bool deleteFile(Host& host, const std::string& name, SystemError* err) {
  std::string path;
  if (!resolveName(host, name, &path, err)) return false;
  return host.fs().remove(path, err);
}

bool renameFile(Host& host, const std::string& from, const std::string& to,
                SystemError* err) {
  std::string a, b;
  // Both names are resolved before anything is renamed.
  if (!resolveName(host, from, &a, err) || !resolveName(host, to, &b, err))
    return false;
  return host.fs().rename(a, b, err);
}

bool sameFile(Host& host, const std::string& a, const std::string& b) {
  ResolvedName ra = resolveDosName(host, a);
  return ra.resolved && sameFile(host, ra, resolveDosName(host, b));
}

bool sameFile(Host& host, const ResolvedName& a, const ResolvedName& b) {
  if (!a.resolved || !b.resolved) return false;
  const std::string& pa = a.path;
  const std::string& pb = b.path;
  if (host.fs().sameFile(pa, pb)) return true;
  // Two files that exist are one only by the test above; only a name yet
  // to be made needs its folder's links followed.
  if (a.kind == EntryKind::kFile && b.kind == EntryKind::kFile) return false;
  // A file yet to be made: its folder with links followed, and its name.
  auto canonical = [&host](std::string p) {
    // A name that exists is made real whole. Otherwise its folder is, with the last component
    // appended as written, so two spellings of one file yet to be made compare equal.
    p = followLinks(host.fs(), p);
    std::string real;
    if (host.fs().realPath(p, &real)) return real;
    size_t slash = p.rfind('/');
    std::string last = slash == std::string::npos ? p : p.substr(slash + 1);
    if (host.fs().realPath(folderOf(p), &real))
      return real == "/" ? "/" + last : real + "/" + last;
    // When neither resolves, the followed path is compared as text.
    return p;
  };
  return canonical(pa) == canonical(pb);
}

bool unreadableFile(Host& host, const std::string& name, SystemError* reason) {
  ResolvedName r = resolveDosName(host, name);
  // An unresolved name has its error recorded, but the overload below returns false for it. Only
  // an existing file that fails to open counts as unreadable.
  if (!r.resolved) *reason = r.error;
  return unreadableFile(host, r, reason);
}

bool unreadableFile(Host& host, const ResolvedName& name, SystemError* reason) {
  if (!name.resolved || name.kind != EntryKind::kFile) return false;
  return host.fs().open(name.path, OpenMode::kRead, reason) == nullptr;
}

uint64_t freeSpaceFor(Host& host, const std::string& name) {
  return freeSpaceFor(host, resolveDosName(host, name));
}

uint64_t freeSpaceFor(Host& host, const ResolvedName& name) {
  if (!name.resolved) return 0;
  SystemError err;
  // The nearest folder that exists carries the file system.
  std::string folder = folderOf(name.path);
  // The climb goes up to 256 levels. folderOf returns "." and "/" unchanged, which ends it.
  for (int depth = 0; depth < 256; ++depth) {
    if (host.fs().kindOf(folder) == EntryKind::kDirectory) break;
    std::string up = folderOf(folder);
    if (up == folder) break;
    folder = up;
  }
  uint64_t bytes = 0;
  // 0 both when space is short and when it cannot be learnt.
  return host.fs().freeSpace(folder, &bytes, &err) ? bytes : 0;
}

// '?' takes any one character, and comparison ignores ASCII case. On a mismatch, the last '*'
// takes one more character and matching resumes after it. For example, "*.IDX" against "a.b.idx"
// backs up until the '*' has taken "a.b".
bool matchWildcard(const std::string& pattern, const std::string& name) {
  // Iterative glob with backtracking to the last "*".
  size_t p = 0, n = 0, star = std::string::npos, mark = 0;
  auto same = [](char a, char b) {
    return asciiUpper(a) == asciiUpper(b);
  };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // DOS: "NAME.*" also matches a name without an extension.
  if (p + 2 == pattern.size() && pattern[p] == '.' && pattern[p + 1] == '*' &&
      name.find('.') == std::string::npos)
    return true;
  // For example, "NAME.*" against "NAME" leaves ".*" unmatched after the loop, which the rule
  // above accepts.
  return p == pattern.size();
}

std::vector<std::string> findFiles(Host& host, const std::string& pattern) {
  std::vector<std::string> found;
  // The mask is whatever follows the last separator, or the drive's colon ("C:*.IDX" searches
  // drive C's folder). Without either, the working folder is searched.
  size_t cut = pattern.find_last_of("\\/");
  std::string folderName, mask;
  if (cut != std::string::npos) {
    folderName = pattern.substr(0, cut + 1);
    mask = pattern.substr(cut + 1);
  } else if (pattern.size() >= 2 && pattern[1] == ':') {
    folderName = pattern.substr(0, 2);
    mask = pattern.substr(2);
  } else {
    mask = pattern;
  }
  std::string folder;
  SystemError err;
  if (folderName.empty()) {
    folder = ".";
  } else if (!resolveName(host, folderName, &folder, &err)) {
    // A folder that cannot be resolved or listed gives an empty list, just as no match does.
    return found;
  }
  std::vector<DirEntry> entries;
  if (!host.fs().listDirectory(folder, &entries, &err)) return found;
  // Only plain files are kept, returned upper-cased and sorted, without the folder part.
  for (const DirEntry& e : entries) {
    if (e.kind != EntryKind::kFile || !matchWildcard(mask, e.name)) continue;
    // A host name holding "\\" or ":" would be read back as a path or a
    // drive (a file named "..\\..\\X.IDX"); no DOS search returns one.
    if (e.name.find_first_of("\\:") != std::string::npos) continue;
    std::string upper = e.name;
    for (char& c : upper) c = asciiUpper(c);
    found.push_back(upper);
  }
  std::sort(found.begin(), found.end());
  return found;
}

ReplacementFile::~ReplacementFile() { abandon(); }

bool ReplacementFile::begin(const std::string& finalName, SystemError* err) {
  return begin(resolveDosName(host_, finalName), err);
}

bool ReplacementFile::begin(const ResolvedName& finalName, SystemError* err) {
  // Each begin starts afresh, so a temporary left by an earlier begin is removed first.
  abandon();
  if (!finalName.resolved) {
    *err = finalName.error;
    return false;
  }
  // Links are followed, so the rename replaces the file a link points to rather than the link
  // itself.
  finalPath_ = followLinks(host_.fs(), finalName.path);
  FileSystem& fs = host_.fs();
  // An existing read-only target is refused here, before any temporary exists, with the error
  // isReadOnly reports.
  if (fs.kindOf(finalPath_) == EntryKind::kFile && fs.isReadOnly(finalPath_, err))
    return false;
  std::string folder = folderOf(finalPath_);
  // The temporary goes in the target's own folder, so the final rename stays within that folder; a
  // bare name keeps the temporary bare too.
  std::string prefix =
      folder == "." && finalPath_.find('/') == std::string::npos ? std::string()
                                                                  : folder + "/";
  if (!extension_.empty()) {
    std::string last = finalPath_.substr(prefix.size());
    size_t dot = last.rfind('.');
    // Named after the target with extension_ in place of its last extension, or added when it has
    // none. It is opened with kCreate, unlike the kCreateNew below.
    tempPath_ = prefix + last.substr(0, dot) + "." + extension_;
    file_ = fs.open(tempPath_, OpenMode::kCreate, err);
  } else {
    for (int attempt = 0; attempt < 100; ++attempt) {
      tempPath_ = prefix + ".vorla-" + std::to_string(processId()) + "-" +
                  std::to_string(attempt) + ".tmp";
      file_ = fs.open(tempPath_, OpenMode::kCreateNew, err);
      // Only a name already taken (EEXIST) moves on to the next number; any other failure ends the
      // search.
      if (file_ || err->code != EEXIST) break;
    }
  }
  if (!file_) {
    tempPath_.clear();
    return false;
  }
  // Registered with the file system until commit or abandon releases it.
  fs.holdTemporary(tempPath_);
  return true;
}

bool ReplacementFile::commit(SystemError* err) {
  // Called after a successful begin. The data is synced before the rename, so the final name never
  // points at bytes not yet written.
  if (!file_->sync(err)) return false;
  file_.reset();
  FileSystem& fs = host_.fs();
  if (fs.kindOf(finalPath_) == EntryKind::kFile) {
    SystemError ignored;
    // The new file takes the old one's permissions; failing to copy them does not stop the commit.
    fs.copyMode(finalPath_, tempPath_, &ignored);
  }
  // On failure tempPath_ is kept, so abandon or the destructor still removes the temporary.
  if (!fs.rename(tempPath_, finalPath_, err)) return false;
  fs.releaseTemporary(tempPath_);
  tempPath_.clear();
  // Syncing the folder makes the rename itself durable.
  return fs.syncFolder(folderOf(finalPath_), err);
}

void ReplacementFile::abandon() {
  file_.reset();
  // Does nothing once the temporary is gone, so the destructor may run after a commit or an
  // abandon.
  if (!tempPath_.empty()) {
    SystemError ignored;
    host_.fs().remove(tempPath_, &ignored);
    host_.fs().releaseTemporary(tempPath_);
    tempPath_.clear();
  }
}

}  // namespace vorla
