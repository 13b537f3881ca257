#include "services/record_files/file_rights.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "services/failure/errno_codes.h"
#include "services/record_files/record_file_checks.h"

namespace {

// The attribute in which the system keeps a file's access control list,
// and the prefix of the attributes users give files. Other attributes are
// the system's own (security labels) or root's ("trusted."), not rights
// the file's users gave it.
constexpr std::string_view kAccessListAttribute = "system.posix_acl_access";
constexpr std::string_view kUserAttributePrefix = "user.";

// The system's limits for the names of one file's attributes together and
// for one attribute's value. Static: nothing is allocated.
char attribute_names[64 * 1024];
char attribute_value[64 * 1024];

bool CopiedAttribute(std::string_view name) {
  return name == kAccessListAttribute || name.starts_with(kUserAttributePrefix);
}

// Where a file system cannot keep a right at all.
bool RightUnsupported(int error_number) {
  return error_number == EOPNOTSUPP || error_number == ENOSYS;
}

// A mode request that a file system without modes of its own refuses.
bool ModesUnsupported(int error_number) {
  return RightUnsupported(error_number) || error_number == EPERM;
}

bool HasAccessList(int descriptor) {
  return fgetxattr(descriptor, kAccessListAttribute.data(), nullptr, 0) >= 0;
}

// The old file's owner and group. Root gives both, and a failure stops; a
// process that may not give a file away keeps what it can of the group, and
// `group_kept` says whether it did.
bool KeepOwnerAndGroup(int replacement, const struct stat& old_status,
                       const struct stat& new_status, bool& group_kept) {
  group_kept = true;
  if (new_status.st_uid == old_status.st_uid && new_status.st_gid == old_status.st_gid) return true;
  if (fchown(replacement, old_status.st_uid, old_status.st_gid) == 0) return true;
  if (errno != EPERM || geteuid() == 0) return StoreErrnoAndReturnFalse(errno);
  if (new_status.st_gid == old_status.st_gid) return true;
  if (fchown(replacement, static_cast<uid_t>(-1), old_status.st_gid) == 0) return true;
  if (errno != EPERM) return StoreErrnoAndReturnFalse(errno);
  group_kept = false;
  return true;
}

// The old file's access rights, set only where the new file's differ.
bool KeepMode(int replacement, const struct stat& old_status, const char* name) {
  struct stat new_status;
  if (fstat(replacement, &new_status) != 0) return StoreErrnoAndReturnFalse(errno);
  const mode_t wanted = old_status.st_mode & 07777;
  if ((new_status.st_mode & 07777) == wanted || fchmod(replacement, wanted) == 0) return true;
  if (!ModesUnsupported(errno)) return StoreErrnoAndReturnFalse(errno);
  RefuseFile(name,
             "has access rights that a new file on this file system cannot take; left as it is");
  return false;
}

// Copies the access control list and the user attributes of `replaced`,
// byte for byte, after the mode: the list then sets the mode's group bits
// itself, to its mask, as on the old file. A list the new file inherited
// from its directory goes where the old file had none.
bool KeepAttributes(int replacement, int replaced, const char* name) {
  ssize_t names_length = flistxattr(replaced, attribute_names, sizeof attribute_names);
  if (names_length < 0) {
    if (!RightUnsupported(errno)) return StoreErrnoAndReturnFalse(errno);
    names_length = 0;
  }
  bool access_list_copied = false;
  for (ssize_t at = 0; at < names_length;) {
    const std::string_view attribute(attribute_names + at);
    at += static_cast<ssize_t>(attribute.size()) + 1;
    if (!CopiedAttribute(attribute)) continue;
    const ssize_t length =
        fgetxattr(replaced, attribute.data(), attribute_value, sizeof attribute_value);
    if (length < 0) {
      // Removed since the list was read: the file no longer carries it.
      if (errno == ENODATA) continue;
      return StoreErrnoAndReturnFalse(errno);
    }
    if (fsetxattr(replacement, attribute.data(), attribute_value, static_cast<size_t>(length), 0) !=
        0) {
      if (!RightUnsupported(errno)) return StoreErrnoAndReturnFalse(errno);
      RefuseFile(name,
                 "carries an access list or user attributes that a new file on this file system "
                 "cannot take; left as it is");
      return false;
    }
    if (attribute == kAccessListAttribute) access_list_copied = true;
  }
  if (access_list_copied || fremovexattr(replacement, kAccessListAttribute.data()) == 0)
    return true;
  return errno == ENODATA || RightUnsupported(errno) || StoreErrnoAndReturnFalse(errno);
}

}  // namespace

bool KeepFileRights(int replacement, int replaced, const char* name) {
  struct stat old_status;
  struct stat new_status;
  if (fstat(replaced, &old_status) != 0 || fstat(replacement, &new_status) != 0) {
    return StoreErrnoAndReturnFalse(errno);
  }
  bool group_kept;
  if (!KeepOwnerAndGroup(replacement, old_status, new_status, group_kept)) return false;
  // Under another group, the rights the mode gives the old group would go
  // to the new one: harmless only where they are everyone's rights too.
  const mode_t group_rights = (old_status.st_mode >> 3) & 07;
  const mode_t other_rights = old_status.st_mode & 07;
  if (!group_kept && (group_rights != other_rights || HasAccessList(replaced))) {
    RefuseFile(name,
               "belongs to a group this user cannot give a new file, whose members would lose or "
               "gain rights; left as it is");
    return false;
  }
  return KeepMode(replacement, old_status, name) && KeepAttributes(replacement, replaced, name);
}
