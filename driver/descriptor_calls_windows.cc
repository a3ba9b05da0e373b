#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <climits>

#include "driver/descriptor_calls.h"

// The C runtime's calls on text-mode descriptors, so that each line feed
// written leaves as CR LF; they take an int count.
namespace {

Transfer transfer(int result) {
  if (result < 0) {
    return {0, errno};
  }
  return {static_cast<std::size_t>(result), 0};
}

HANDLE handle_of(int descriptor) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

// Whether two handles are of one kernel object (one pipe end, one open
// file), asked of Windows 10 and later, which have CompareObjectHandles in
// kernelbase.dll; elsewhere only a handle inherited as both is found.
bool one_object(HANDLE first, HANDLE second) {
  if (first == second) {
    return true;
  }
  using Compare = BOOL(WINAPI*)(HANDLE, HANDLE);
  const HMODULE library = GetModuleHandleW(L"kernelbase.dll");
  const FARPROC address = library == nullptr
                              ? nullptr
                              : GetProcAddress(library, "CompareObjectHandles");
  // Through a plain function pointer, as a cast between two function types
  // draws a warning.
  return address != nullptr &&
         reinterpret_cast<Compare>(reinterpret_cast<void (*)()>(address))(
             first, second) != 0;
}

// The console's input mode, if the descriptor is a console.
bool console_mode(int descriptor, DWORD& mode) {
  return _isatty(descriptor) != 0 &&
         GetConsoleMode(handle_of(descriptor), &mode) != 0;
}

}  // namespace

Transfer SystemDescriptorCalls::read(int descriptor, char* data,
                                     std::size_t size) {
  constexpr std::size_t kLargestCall = INT_MAX;
  return transfer(
      _read(descriptor, data,
            static_cast<unsigned>(size < kLargestCall ? size : kLargestCall)));
}

Transfer SystemDescriptorCalls::write(int descriptor, const char* data,
                                      std::size_t size) {
  constexpr std::size_t kLargestCall = INT_MAX;
  return transfer(
      _write(descriptor, data,
             static_cast<unsigned>(size < kLargestCall ? size : kLargestCall)));
}

bool SystemDescriptorCalls::seek_by(int descriptor, long offset) {
  return _lseeki64(descriptor, offset, SEEK_CUR) >= 0;
}

// Such a file is read in binary mode: text mode's line ends would make the
// bytes taken differ from the bytes moved over.
bool SystemDescriptorCalls::seekable_file(int descriptor) {
  const HANDLE handle = handle_of(descriptor);
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) {
    return false;
  }
  _setmode(descriptor, _O_BINARY);
  return true;
}

// A process has one console: two descriptors on it are on the same one.
bool SystemDescriptorCalls::same_terminal(int first, int second) {
  DWORD mode = 0;
  return console_mode(first, mode) && console_mode(second, mode);
}

bool SystemDescriptorCalls::same_file_or_pipe(int first, int second) {
  const HANDLE first_handle = handle_of(first);
  const HANDLE second_handle = handle_of(second);
  if (first_handle == INVALID_HANDLE_VALUE ||
      second_handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  const DWORD type = GetFileType(first_handle);
  return (type == FILE_TYPE_PIPE || type == FILE_TYPE_DISK) &&
         GetFileType(second_handle) == type &&
         one_object(first_handle, second_handle);
}

bool SystemDescriptorCalls::echoes_typing(int descriptor) {
  DWORD mode = 0;
  return console_mode(descriptor, mode) && (mode & ENABLE_ECHO_INPUT) != 0;
}

// The console echoes keys typed ahead only when a read takes them, so what
// a read returns is echoed after everything written before it.
std::optional<std::size_t> SystemDescriptorCalls::typed_ahead(
    int /*descriptor*/) {
  return 0;
}
