#pragma once

#include "core/core_export.h"
#include "System/FCString.h"

#include <functional>

class FCArchive;
class FCClassInfo;
class FCObject;
class QIODevice;

// The binary document files (.rac, .trs, .chr, .mon, .tbl): a magic number per kind, the
// version word of product 2 and object version 27, then one root object.
namespace DDocumentFile {

inline constexpr int kProductVersion = 2;
inline constexpr int kObjectVersion = 27;

// The root object read from the device, holding one reference, or null when the magic
// differs, the root is not of the expected class, or the data are damaged or cut short.
// userData reaches the objects' Serialize (1 asks for a header-only read).
VALTOR_CORE_EXPORT FCObject* Read(QIODevice& device, int magic, const FCClassInfo* expected, int userData = 0);
// Hands read an archive loading the device's bytes from its position on, and leaves the device
// where the archive stopped. A device that can say how many bytes are left (up to 32 MiB) is
// read at once and the archive takes its values from memory.
VALTOR_CORE_EXPORT FCObject* ReadArchive(QIODevice& device, const std::function<FCObject*(FCArchive&)>& read);
// As Read, on the file at path; null when it does not open.
VALTOR_CORE_EXPORT FCObject* ReadFile(const FCString& path, int magic, const FCClassInfo* expected, int userData = 0);

// Writes the root object into a new file beside path that replaces it only when all was
// written; false, with any old file left as it was, when anything failed (the system's
// reason then is in error and FCFile::LastWriteError()). A device or pipe at path is never
// replaced.
VALTOR_CORE_EXPORT bool WriteFile(const FCString& path, int magic, const FCObject* root, QString* error = nullptr);

// A document's name: its path's last component without everything from its last ".".
VALTOR_CORE_EXPORT FCString NameFromPath(const FCString& path);

} // namespace DDocumentFile
