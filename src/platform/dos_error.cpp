/*
 * Translates errno values to DOS codes in two steps: values with a fixed meaning first, whatever
 * call failed, then the rest by the kind of call. So EIO gives 100 on a read and 101 on a write.
 */
#include "platform/dos_error.h"

#include <cerrno>

namespace platform {

DosCode DosCodeFromErrno(int err, FileOpKind kind) {
    switch (err) {
        case ENOENT: return kDosFileNotFound;
        case ENOTDIR: return kDosPathNotFound;
        case EMFILE:
        case ENFILE: return kDosTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR: return kDosAccessDenied;
        case EBADF: return kDosInvalidHandle;
        case ENOMEM: return kDosOutOfMemory;
        case EEXIST: return kDosFileExists;
        // Lack of space is a write fault even when an open or create reports it.
        case ENOSPC:
        case EFBIG:
        case EDQUOT: return kDosWriteFault;
        default: break;
    }
    switch (kind) {
        case FileOpKind::Open: return kDosAccessDenied;
        case FileOpKind::Read: return kDosReadFault;
        case FileOpKind::Write: return kDosWriteFault;
    }
    return kDosAccessDenied;
}

}  // namespace platform
