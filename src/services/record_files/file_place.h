// Where a file's name leads: the directory that holds the file, opened once,
// and the file's entry in it. Every later step on the file (open, create,
// link, rename, the directory's flush) works relative to that descriptor, so
// a directory on the way that another program renames or swaps for a link
// afterwards cannot steer it elsewhere, and no path is ever built, whatever
// the length of the working directory's.
//
// Failures are the system's own (false, errno set); the callers turn errno
// into their codes.
#ifndef SWLEDIT_SERVICES_RECORD_FILES_FILE_PLACE_H_
#define SWLEDIT_SERVICES_RECORD_FILES_FILE_PLACE_H_

#include <limits.h>
#include <sys/stat.h>

struct FilePlace {
  // The directory, -1 while the place is not open. A real descriptor where
  // this user may read the directory (so it can be flushed), otherwise one
  // that serves only to find names in it.
  int directory = -1;
  bool flushable = false;         // `directory` is a real descriptor, also to list.
  char entry[NAME_MAX + 1] = {};  // The file's name in it, NUL-terminated.
};

// Opens the place of `name`: the directory part of the name is looked up in
// one step, through its links, relative to the working directory. Where
// `follow` and the entry is a symbolic link, the link is followed, and any
// link it leads to, one at a time, each relative to the directory reached so
// far, so the place ends on the file's own directory and entry. A missing
// entry is not a failure: the place then is where the file would be. An
// open place is closed first. False with errno set (ENOENT, ENOTDIR for a
// directory part that is missing or not a directory, ELOOP, ENAMETOOLONG).
bool OpenFilePlace(const char* name, bool follow, FilePlace& place);

// Closes the place, if open.
void CloseFilePlace(FilePlace& place);

// The status of the file at the place (not following a link), or false with
// errno set.
bool StatAtPlace(const FilePlace& place, struct stat& status);

// Whether `name`, looked up afresh (following a link at its entry where
// `follow`, as OpenFilePlace does), still leads to the directory of `place`
// (the same one, not one put in its stead) and to its entry.
bool NameLeadsToPlace(const char* name, bool follow, const FilePlace& place);

// Whether `name`, looked up afresh and followed as OpenFilePlace does, still
// leads through the directory of `place` (the same one, not one put in its
// stead) and its entry to the file `held`.
bool NameLeadsToFile(const char* name, const FilePlace& place, const struct stat& held);

// Puts the directory's entries on the disk, so a rename or link in it
// survives a power cut. A directory this user may not read, or a file
// system that keeps its entries by other means, counts as done. False with
// errno set.
bool FlushPlaceDirectory(const FilePlace& place);

#endif  // SWLEDIT_SERVICES_RECORD_FILES_FILE_PLACE_H_
