#include "dups/kill_step.h"

#include <cctype>

#include "core/console_format.h"
#include "core/index_file.h"
#include "platform/dos_files.h"

namespace vorla {
namespace {

bool isRemovedByte(uint8_t b) { return b <= 32 || b == 127; }

// A stored name holds no path of its own and no wildcard.
bool plainFileName(const PackedName& name) {
  for (uint8_t b : name)
    if (b == '\\' || b == '/' || b == ':' || b == '?' || b == '*') return false;
  return true;
}

}  // namespace

std::string fullFilePath(std::string_view pathText, const PackedName& name) {
  std::string text = std::string(pathText) + displayName(name);
  std::string full;
  for (char c : text)
    if (!isRemovedByte(static_cast<uint8_t>(c))) full += c;
  return full;
}

bool killTarget(Host& host, std::string_view pathText, const PackedName& name,
                std::string* hostPath) {
  std::string full = fullFilePath(pathText, name);
  bool onDrive = full.size() >= 2 && full[1] == ':' &&
                 std::isalpha(static_cast<unsigned char>(full[0]));
  if (!onDrive || !plainFileName(name) ||
      full.find_first_of("?*") != std::string::npos)
    return false;
  // resolveName keeps a mapped drive's paths inside its folder.
  SystemError err;
  if (!resolveName(host, full, hostPath, &err)) return false;
  return host.fs().kindOf(*hostPath) == EntryKind::kFile;
}

int64_t killTargetSize(Host& host, const std::string& hostPath, bool found) {
  if (!found) return -1;
  SystemError err;
  std::unique_ptr<File> file = host.fs().open(hostPath, OpenMode::kRead, &err);
  uint64_t bytes = 0;
  if (!file || !file->size(&bytes, &err)) return -1;
  return static_cast<int64_t>(bytes);
}

KillOutcome killStep(Host& host, KillMode mode, std::string_view path1,
                     const FileEntry& record1, std::string_view path2,
                     const FileEntry& record2) {
  std::string host1, host2;
  bool found1 = killTarget(host, path1, record1.name, &host1);
  bool found2 = killTarget(host, path2, record2.name, &host2);
  int64_t size1 = killTargetSize(host, host1, found1);
  int64_t size2 = killTargetSize(host, host2, found2);

  host.printLine(fullFilePath(path1, record1.name) + "  " + signedNumber(size1));
  host.print(fullFilePath(path2, record2.name) + "  " + signedNumber(size2));

  // Both indexes listing one file is no duplicate: deleting it would lose
  // the only copy, so it is never offered, and no key is read for it, so
  // answers piped in for the real duplicates stay in step.
  if (found1 && found2 && host.fs().sameFile(host1, host2)) {
    host.printLine("      same file, not deleted!");
    host.endLine();
    return KillOutcome::kGoOn;
  }
  if (mode <= 1 || (mode == 2 && size1 != size2)) {
    host.print("  Delete it (Y/n)? ");
    for (bool answered = false; !answered;) {
      int key = host.readKey();
      if (key == 'Y' || key == 'y' || key == kEnterKey) {
        host.print("Y");
        answered = true;
      } else if (key == 'N' || key == 'n') {
        host.printLine("N");
        host.endLine();
        return KillOutcome::kGoOn;
      } else if (key == kEscKey || key == kEndOfInput) {
        host.endLine();
        return KillOutcome::kStop;
      }
    }
  }
  SystemError err;
  bool deleted = found2 && host.fs().remove(host2, &err);
  host.printLine(deleted ? "      deleted!" : "      unable to delete!");
  host.endLine();
  return KillOutcome::kGoOn;
}

}  // namespace vorla
