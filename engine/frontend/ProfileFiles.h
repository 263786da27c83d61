#pragma once
// The files of the profiles: the checksummed frame around a payload, profile
// file names and the two folders they live in.
//
// Frame: u32 payload size N, u32 Adler-32 of the N bytes, the N bytes. Both
// u32 go through the byte-order switch; readers take them as stored.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/FileSystem.h"

class cStream;
class cMemoryStream;

void WriteChecksummedBlock(const cMemoryStream& payload, cStream& out);
// Reads the frame at the stream's position into `payload` (left at 0). False
// when the stream is under 8 bytes, holds fewer bytes than the stored size or
// the checksum differs; nothing is allocated for a size beyond the bytes
// present. Bytes after the payload are ignored.
bool ReadChecksummedBlock(cStream& in, cMemoryStream& payload);

// A frame built in place, without copying the payload: BeginChecksummedBlock
// empties the stream and leaves room for the header, the payload is written
// after it, and SaveChecksummedFile fills the header and replaces the file at
// `path` through WriteFileSafely; false (one error line) when the old file
// had to stay, or was kept in place (SetPlayerFileAside).
void BeginChecksummedBlock(cMemoryStream& frame);
bool SaveChecksummedFile(const std::string& path, cMemoryStream& frame);
// Empties a buffer that saves and loads reuse, keeping at least `capacity`
// bytes reserved, so a large payload does not allocate anew each time.
void PrepareProfileBuffer(cMemoryStream& buffer, uint32_t capacity);
// A player's file read whole into `payload` through its frame (at 0): true
// when the frame checks. A file that stands there but cannot be read is
// logged with `what`, path and reason; `state` says what stood there, and
// `raw` (when given) gets the bytes as read, for formats older than the frame.
bool ReadChecksummedFile(const std::string& path, const char* what, cMemoryStream& payload, eFileState& state,
                         std::vector<uint8_t>* raw = nullptr);
// A player's file that can not be used (damaged, unreadable) moves aside to
// path + `suffix` (".damaged", ".unreadable"; numbered when taken) before
// anything replaces it. When even that fails it stays where it is and is
// kept in place: nothing saves over it until the folders are taken again
// (ForgetProfileFolders). True when it moved.
bool SetPlayerFileAside(const std::string& path, const char* suffix);
bool IsKeptInPlace(const std::string& path);
// The existence test: a listing with the path as its mask.
bool ProfileFileExists(const std::string& path);

// The name as UTF-8 (each UTF-16 unit on its own), every byte written as a
// signed decimal number: "Anna" gives "6511011097", "\u00e9" "-61-87".
std::string MakeProfileFileName(const std::u16string& name, bool withExtension);
// The name back from a file name without its extension; false unless it is
// exactly what MakeProfileFileName writes for a name the name prompt takes
// (not empty, no blanks or controls at either end, no controls inside).
bool DecodeProfileFileName(const std::string& fileName, std::u16string& name);
// The save-slot folder or the engine folder, then the file name.
std::string GetProfilePath(const std::u16string& name, bool inSaveSlots);

// The configuration's "engine_directory" + "/" ("" when there is none: the
// player's files are then neither read nor written, never put in another
// folder), and the working folder + "/SaveSlots/"; each taken at its first
// use and kept.
const std::string& GetProfileEngineFolder();
const std::string& GetSaveSlotFolder();
// Takes both folders again at their next use (tests change them) and
// forgets the files kept in place.
void ForgetProfileFolders();
