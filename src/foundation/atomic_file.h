#pragma once
// Replacing a file whole without ever leaving half of it behind: the content
// goes to a temporary file beside the target, is flushed to disk and renamed
// over the target. On any failure the old file stays as it was.
//
// Where a rename cannot stand in for a plain write, the file is written in
// place instead: a directory the user may not create files in, a file of
// another user (a sticky directory refuses the rename, and a renamed file
// would change its owner), a file with further hard links, a disk without
// room for a second copy (over a file of the same size, as ram.dat is, the
// write in place needs no new space). A symbolic link
// is written through to its target, so it stays a link.
#include <QByteArray>
#include <QString>

// Raises FileError with the number a plain write would have failed with: a
// target that exists but is not writable fails with "File access denied"
// before anything is written; a full disk fails with "Disk full". The
// replacement keeps the target's permissions.
void ReplaceFileContents(const QString& path, const QByteArray& content);

// Removes the temporary files an interrupted replacement of the file left
// beside it ("<name>.tmp-" and six letters or digits, as made above): only
// regular files of exactly that form, only in the file's own directory.
// Errors are ignored; a file that cannot be removed stays.
void RemoveLeftoverTemporaries(const QString& path);
