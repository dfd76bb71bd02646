/*
 * Implements the file system on POSIX calls, reporting every failure as a SystemError built from
 * errno. open hands back a PosixFile that owns a descriptor and reads or writes at absolute
 * offsets, retrying interrupted and short transfers. Before a write open, a remove, or a rename
 * over a name, readOnlyFile refuses a regular file that has no write bit or that this user may not
 * write. An empty path stands for the working folder in listDirectory, fileId, freeSpace, realPath
 * and syncFolder. Holding temporary files is passed on to the signal cleanup functions.
 */
#include "platform/posix_file_system.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/signal_cleanup.h"

namespace vorla {
namespace {

// Pairs errno's number with strerror's text, so callers can test the code and show the text.
SystemError reason(int error) { return {error, strerror(error)}; }

// Owns the descriptor from construction on, and the destructor closes it, so the descriptor lives
// exactly as long as the File.
class PosixFile : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { ::close(fd_); }

  // Calls pread until n bytes arrive and retries EINTR. An end of file stops early with success:
  // asking for 100 bytes at offset 950 of a 1000-byte file gives *got = 50. On an error, *got
  // still counts the bytes read before it.
  bool readAt(uint64_t offset, void* buffer, size_t n, size_t* got,
              SystemError* err) override {
    size_t done = 0;
    char* out = static_cast<char*>(buffer);
    while (done < n) {
      ssize_t r = ::pread(fd_, out + done, n - done,
                          static_cast<off_t>(offset + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        *got = done;
        *err = reason(errno);
        return false;
      }
      if (r == 0) break;
      done += static_cast<size_t>(r);
    }
    *got = done;
    return true;
  }

  bool writeAt(uint64_t offset, const void* buffer, size_t n,
               SystemError* err) override {
    return writeAllAt(fd_, offset, buffer, n, err);
  }

  // Taken with fstat on the open descriptor, so the size includes writes made through it.
  bool size(uint64_t* bytes, SystemError* err) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) {
      *err = reason(errno);
      return false;
    }
    *bytes = static_cast<uint64_t>(st.st_size);
    return true;
  }

  bool sync(SystemError* err) override {
    if (::fsync(fd_) != 0) {
      *err = reason(errno);
      return false;
    }
    return true;
  }

 private:
  int fd_;
};

// A file without any write bit is read-only even to root, as the DOS
// attribute was; one this user may not write is treated the same.
// Opening follows a link; removing or renaming over a name acts on the
// link itself.
bool readOnlyFile(const std::string& path, SystemError* why, bool followLink) {
  struct stat st;
  int r = followLink ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  // A missing name, a folder or a device is not refused here; the caller's own system call reports
  // what is wrong with it.
  if (r != 0 || !S_ISREG(st.st_mode)) return false;
  if ((st.st_mode & 0222) == 0) {
    *why = {EACCES, "Permission denied"};
    return true;
  }
  // ENOENT here means the file went away after stat; the caller's own call is left to report it.
  if (::access(path.c_str(), W_OK) != 0 && errno != ENOENT) {
    *why = reason(errno);
    return true;
  }
  return false;
}

}  // namespace

// The offset moves on with done, so a retried piece lands after the bytes already written: for n =
// 10 and a first write of 4, the next write asks for 6 bytes at offset + 4.
bool writeAllAt(int fd, uint64_t offset, const void* buffer, size_t n,
                SystemError* err, PositionedWrite write) {
  size_t done = 0;
  const char* in = static_cast<const char*>(buffer);
  while (done < n) {
    ssize_t w = write(fd, in + done, n - done, static_cast<off_t>(offset + done));
    if (w < 0) {
      if (errno == EINTR) continue;
      *err = reason(errno);
      return false;
    }
    // A write that moves nothing and reports nothing would be tried for
    // ever; the device is as good as full.
    if (w == 0) {
      *err = reason(ENOSPC);
      return false;
    }
    done += static_cast<size_t>(w);
  }
  return true;
}

std::unique_ptr<File> PosixFileSystem::open(const std::string& path,
                                            OpenMode mode, SystemError* err) {
  // O_CLOEXEC keeps the descriptor out of programs started with exec.
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::kRead: flags |= O_RDONLY; break;
    case OpenMode::kReadWrite: flags |= O_RDWR; break;
    // kCreate empties an existing file; kCreateNew fails with EEXIST when the name exists.
    case OpenMode::kCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case OpenMode::kCreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
  }
  // Only modes that can write are checked, and the link is followed as open itself follows it.
  if (mode != OpenMode::kRead && readOnlyFile(path, err, true)) return nullptr;
  // 0666 is narrowed by the process's umask for a new file.
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    *err = reason(errno);
    return nullptr;
  }
  // A folder opens fine read-only on POSIX; to a DOS tool it is no file.
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    *err = reason(errno);
    ::close(fd);
    return nullptr;
  }
  // A device or FIFO gets code 0, the convention for a refusal by a check rather than by the
  // system.
  if (!S_ISREG(st.st_mode)) {
    *err = S_ISDIR(st.st_mode) ? reason(EISDIR) : SystemError{0, "not a regular file"};
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<PosixFile>(fd);
}

// stat follows links, so a link to a folder is kDirectory and a dangling link is kNone.
EntryKind PosixFileSystem::kindOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return EntryKind::kNone;
  if (S_ISREG(st.st_mode)) return EntryKind::kFile;
  if (S_ISDIR(st.st_mode)) return EntryKind::kDirectory;
  return EntryKind::kOther;
}

namespace {

EntryKind kindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::kFile;
  if (S_ISDIR(mode)) return EntryKind::kDirectory;
  return EntryKind::kOther;
}

}  // namespace

bool PosixFileSystem::listDirectory(const std::string& path,
                                    std::vector<DirEntry>* entries,
                                    SystemError* err) {
  // The vector is cleared only once the folder is open, so a failed open leaves the caller's
  // entries as they were.
  DIR* dir = ::opendir(path.empty() ? "." : path.c_str());
  if (!dir) {
    *err = reason(errno);
    return false;
  }
  entries->clear();
  for (;;) {
    // readdir returns null both at the end and on an error; only errno, zeroed before each call,
    // tells them apart.
    errno = 0;
    struct dirent* d = ::readdir(dir);
    if (!d) break;
    const char* name = d->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    // The kind comes with the name on most file systems; links and file
    // systems that do not tell are looked up.
    EntryKind kind = EntryKind::kOther;
    if (d->d_type == DT_REG) {
      kind = EntryKind::kFile;
    } else if (d->d_type == DT_DIR) {
      kind = EntryKind::kDirectory;
    } else if (d->d_type == DT_LNK || d->d_type == DT_UNKNOWN) {
      struct stat st;
      // fstatat with flags 0 resolves the name relative to the open folder and follows links; a
      // dangling link becomes kNone.
      kind = ::fstatat(::dirfd(dir), name, &st, 0) == 0 ? kindOfMode(st.st_mode)
                                                         : EntryKind::kNone;
    }
    entries->push_back({name, kind});
  }
  // Saved before closedir, which may change errno.
  int readError = errno;
  ::closedir(dir);
  if (readError != 0) {
    *err = reason(readError);
    return false;
  }
  return true;
}

// The device and inode pair names one file whatever path reaches it.
bool PosixFileSystem::fileId(const std::string& path, FileId* id) {
  struct stat st;
  if (::stat(path.empty() ? "." : path.c_str(), &st) != 0) return false;
  id->device = static_cast<uint64_t>(st.st_dev);
  id->inode = static_cast<uint64_t>(st.st_ino);
  return true;
}

bool PosixFileSystem::remove(const std::string& path, SystemError* err) {
  // lstat is used, so a link is removed even when its target is read-only.
  if (readOnlyFile(path, err, false)) return false;
  if (::unlink(path.c_str()) != 0) {
    *err = reason(errno);
    return false;
  }
  return true;
}

bool PosixFileSystem::rename(const std::string& from, const std::string& to,
                             SystemError* err) {
  // Only the destination is checked: replacing a read-only file is refused, while moving one is
  // not.
  if (readOnlyFile(to, err, false)) return false;
  if (::rename(from.c_str(), to.c_str()) != 0) {
    *err = reason(errno);
    return false;
  }
  return true;
}

bool PosixFileSystem::freeSpace(const std::string& folder, uint64_t* bytes,
                                SystemError* err) {
  struct statvfs vfs;
  if (::statvfs(folder.empty() ? "." : folder.c_str(), &vfs) != 0) {
    *err = reason(errno);
    return false;
  }
  *bytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  return true;
}

bool PosixFileSystem::copyMode(const std::string& from, const std::string& to,
                               SystemError* err) {
  struct stat st;
  if (::stat(from.c_str(), &st) != 0) {
    *err = reason(errno);
    return false;
  }
  // Owner first: a change of owner may clear the set-id bits.
  if (::chown(to.c_str(), st.st_uid, st.st_gid) != 0 &&
      ::chown(to.c_str(), static_cast<uid_t>(-1), st.st_gid) != 0) {
    // Not allowed to this user: the file stays the user's own.
  }
  // 07777 keeps permissions with the set-id and sticky bits and drops the file-type bits.
  if (::chmod(to.c_str(), st.st_mode & 07777) != 0) {
    *err = reason(errno);
    return false;
  }
  return true;
}

bool PosixFileSystem::sameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  // Both names are followed through links; if either cannot be stat'ed, the answer is false.
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool PosixFileSystem::realPath(const std::string& path, std::string* real) {
  char buffer[PATH_MAX];
  // Resolves links and the . and .. parts; the path must exist.
  if (!::realpath(path.empty() ? "." : path.c_str(), buffer)) return false;
  *real = buffer;
  return true;
}

bool PosixFileSystem::readLink(const std::string& path, std::string* target) {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
  // readlink adds no terminator and truncates silently, so a result that fills the buffer is
  // rejected.
  if (n < 0 || static_cast<size_t>(n) >= sizeof buffer) return false;
  target->assign(buffer, static_cast<size_t>(n));
  return true;
}

bool PosixFileSystem::isReadOnly(const std::string& path, SystemError* why) {
  // Follows the link as open does, so it answers for the file a write would reach.
  return readOnlyFile(path, why, true);
}

bool PosixFileSystem::syncFolder(const std::string& folder, SystemError* err) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *err = reason(errno);
    return false;
  }
  // Some file systems cannot sync a folder at all; that is no failure.
  bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  if (!ok) *err = reason(errno);
  ::close(fd);
  return ok;
}

void PosixFileSystem::holdTemporary(const std::string& path) {
  holdTemporaryFile(path);
}

void PosixFileSystem::releaseTemporary(const std::string& path) {
  releaseTemporaryFile(path);
}

}  // namespace vorla
