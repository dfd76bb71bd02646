// The file system of the host the program was built for.
#ifndef VORLA_PLATFORM_NATIVE_FILE_SYSTEM_H_
#define VORLA_PLATFORM_NATIVE_FILE_SYSTEM_H_

#ifdef _WIN32
#include "platform/win32_file_system.h"
namespace vorla {
using NativeFileSystem = Win32FileSystem;
}
#else
#include "platform/posix_file_system.h"
namespace vorla {
using NativeFileSystem = PosixFileSystem;
}
#endif

#endif  // VORLA_PLATFORM_NATIVE_FILE_SYSTEM_H_
