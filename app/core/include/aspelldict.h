// aspelldict.h - the checks a dictionary of GNU Aspell passes before a
// speller is made of it, without windows and without the library.
//
// Aspell trusts the compiled word lists (".rws") of a dictionary: a list
// cut short or damaged in its header has it read past its data or loop
// while it makes the speller. A dictionary's lists are found as Aspell finds
// them: "<name>.multi" (or "<name>.alias") in the dictionary folder, whose
// "add" lines name lists and further .multi files.
#pragma once

#include <windows.h>

#include <vector>

#include "fx/string.h"

// The compiled word lists a dictionary names, followed through its .multi
// and .alias files (relative names are in lpszDictDir); empty when the name
// leads to no such file. At most 64 files are followed (files that add each
// other end there).
std::vector<CString> FindAspellWordLists(LPCSTR lpszDictDir, LPCSTR lpszName);

// The bytes of a compiled word list's header read back: its signature and
// byte-order mark, and the header and data sizes it declares adding up to
// the size of the file, with the tables it places inside the data, in
// order. nHead: the bytes read from the start of the file (the header is
// ASPELL_LIST_HEAD_BYTES long at least).
enum { ASPELL_LIST_HEAD_BYTES = 0x70 };
bool IsWholeAspellWordList(const BYTE* pHead, size_t nHead, unsigned long long nFileSize);

// Checks every list of a dictionary; FALSE with the path of the first that
// is damaged (or cannot be read) in strDamaged. A name that leads to no list
// is left to Aspell (it reports it).
BOOL CheckAspellDictionary(LPCSTR lpszDictDir, LPCSTR lpszName, CString& strDamaged);
