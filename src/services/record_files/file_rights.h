// The rights a file carries, given whole to the file that is to take its
// place, so that every user and program may do with the new file what it
// might with the old: its owner and group, its access rights, its access
// control list and its user attributes ("user.*"). Only root can give a file
// away: made by another user, the new file is that user's own.
//
// As the other record-file services, it stores a failure's code in the
// pending error code; a refusal (code 5) carries a reason naming the file.
#ifndef SWLEDIT_SERVICES_RECORD_FILES_FILE_RIGHTS_H_
#define SWLEDIT_SERVICES_RECORD_FILES_FILE_RIGHTS_H_

// Gives the open file `replacement`, which has no name yet or one of this
// process's own, the rights of the open file `replaced`, which `name` names
// in the reasons. Nothing is asked of the system that is already as it
// should be, so a file system that keeps no owners or modes of its own (all
// its files alike) needs none set. Where a right cannot be given exactly,
// the call stops at once, before the new file could take the name:
// - root's failure to give the file its owner and group: that failure's code;
// - a process that may not give the new file the old one's group (it is not
//   of that group): refused (code 5) where the group's rights differ from
//   everyone else's or an access control list names them, since the
//   group's members would then lose or gain rights; where they are the
//   same, the new file keeps the process's group, with nobody's rights
//   changed;
// - access rights, an access control list or a user attribute that the
//   file system cannot give the new file: refused (code 5).
// An access control list the new file took from its directory, where the
// old file had none, is removed. Codes 5, 101 (no room for an attribute)
// and the codes of the system's other failures (150 and up).
bool KeepFileRights(int replacement, int replaced, const char* name);

#endif  // SWLEDIT_SERVICES_RECORD_FILES_FILE_RIGHTS_H_
