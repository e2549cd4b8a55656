// wholechars.h - the editing component's regular expression rewritten so that
// it matches whole characters of a UTF-8 text.
//
// The component's own regular expressions work on bytes: in a UTF-8 text "."
// matches one byte of a letter such as "é" (two bytes) or "日" (three), and
// so do a negated class ("[^,]"), "\w", "\S" and "\D". A match could then
// begin inside a letter (".x" found in "éx" begins at the second byte of
// "é"), skip a letter ("a.b" never found "aéb") or hold half a letter in a
// tag ("\(.\)" captures its first byte): Replace wrote the rest of the letter
// or the half in a tag as broken bytes into the document.
//
// Each such atom stands for "one character" once it is written as the first
// byte of a character (its own set without the bytes 0x80-0xBF that continue
// a character) followed by those continuation bytes, "[...][\x80-\xBF]*".
// A repetition of the atom may stay on bytes: a run of such bytes always ends
// where a character ends, as the atom takes every byte a letter beyond ASCII
// is made of, and every other atom begins only where a character begins.
//
// Atoms whose set holds some but not all bytes of 128 or more (a class that
// names letters beyond ASCII) stay as they are. The rewritten pattern has
// the same groups in the same order, so \1 .. \9 of a replacement are the
// same. No windows: the function works on bytes and is tested as a table.
#pragma once

#include <cstddef>
#include <string>

// The pattern (length bytes; the component's basic syntax, SCFIND_POSIX in
// flags for bare parentheses, SCFIND_MATCHCASE for case) rewritten to match
// whole UTF-8 characters, or the pattern itself when nothing in it needs that
// or the rewritten program would not fit in the component's.
std::string WholeCharacterPattern(const char* pattern, size_t length, int flags);
