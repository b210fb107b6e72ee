#pragma once
// Makes a file or folder the process may not use, even when the tests run as
// root: while a FilePermissions is alive the calling thread's capabilities
// that bypass file permissions are switched off (and back on afterwards).
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

class FilePermissions {
 public:
  FilePermissions() {
    if (::syscall(SYS_capget, &m_Header, m_Saved) != 0) return;
    __user_cap_data_struct lowered[2] = {m_Saved[0], m_Saved[1]};
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
      lowered[cap / 32].effective &= ~(1u << (cap % 32));
    m_Lowered = ::syscall(SYS_capset, &m_Header, lowered) == 0;
  }
  ~FilePermissions() {
    for (auto& p : m_Denied) ::chmod(p.c_str(), std::filesystem::is_directory(p) ? 0755 : 0644);
    if (m_Lowered) ::syscall(SYS_capset, &m_Header, m_Saved);
  }
  FilePermissions(const FilePermissions&) = delete;
  FilePermissions& operator=(const FilePermissions&) = delete;

  // Takes `access` (R_OK, W_OK) away from `path`; true when that is now
  // enforced for this thread (a test that needs it skips otherwise).
  bool Deny(const std::filesystem::path& path, int access) {
    mode_t mode = (std::filesystem::is_directory(path) ? 0755 : 0644) &
                  ~((access & R_OK ? 0444 : 0) | (access & W_OK ? 0222 : 0));
    if (!m_Lowered || ::chmod(path.c_str(), mode) != 0) return false;
    m_Denied.push_back(path);
    return ::faccessat(AT_FDCWD, path.c_str(), access, AT_EACCESS) != 0;
  }

 private:
  __user_cap_header_struct m_Header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct m_Saved[2]{};
  bool m_Lowered = false;
  std::vector<std::filesystem::path> m_Denied;
};
