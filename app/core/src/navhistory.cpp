// navhistory.cpp - the caret places of Navigate Backward and Forward.
#include "navhistory.h"

#include <algorithm>

// Keeps caret places as (view, position) entries, oldest first, plus a current index. Add ignores
// a place already listed, drops the oldest entry at kLimit and points the index at the newest.
// Back and Forward step the index and return that entry, or {NULL, 0} at either end. Insertions
// and deletions shift stored positions so they follow the text.
void CNavigationHistory::Add(HWND hView, INT_PTR nPos)
{
    for (const CNavigationEntry& e : m_entries)
        if (e.hView == hView && e.nPos == nPos)
            return;
    if ((int)m_entries.size() >= kLimit)
        m_entries.pop_front();
    m_entries.push_back(CNavigationEntry{hView, nPos});
    m_nCurrent = GetCount() - 1;
}

CNavigationEntry CNavigationHistory::Back()
{
    if (m_nCurrent <= 0 || m_entries.empty())
        return CNavigationEntry{NULL, 0};
    --m_nCurrent;
    return m_entries[(size_t)m_nCurrent];
}

CNavigationEntry CNavigationHistory::Forward()
{
    // The current index stays on an entry: stepping past the newest one
    // would leave it pointing at nothing.
    if (m_nCurrent >= GetCount() - 1)
        return CNavigationEntry{NULL, 0};
    ++m_nCurrent;
    return m_entries[(size_t)m_nCurrent];
}

void CNavigationHistory::RemoveView(HWND hView)
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [hView](const CNavigationEntry& e) { return e.hView == hView; }),
                    m_entries.end());
    m_nCurrent = GetCount() - 1;
}

void CNavigationHistory::TextInserted(HWND hView, INT_PTR nPos, INT_PTR nLength)
{
    if (nLength <= 0)
        return;
    // An entry at exactly nPos moves too: inserting 5 at 10 turns 10 into 15 and leaves 9 alone.
    for (CNavigationEntry& e : m_entries)
        if (e.hView == hView && e.nPos >= nPos)
            e.nPos += nLength;
}

void CNavigationHistory::TextDeleted(HWND hView, INT_PTR nPos, INT_PTR nLength)
{
    if (nLength <= 0)
        return;
    BOOL bMerged = FALSE;
    for (CNavigationEntry& e : m_entries) {
        if (e.hView != hView || e.nPos <= nPos)
            continue;
        // Entries inside the deleted span collapse to its start: deleting 4 at 10 turns 12 and 14
        // into 10, and 20 into 16.
        if (e.nPos <= nPos + nLength) {
            e.nPos = nPos;
            bMerged = TRUE;
        } else {
            e.nPos -= nLength;
        }
    }
    if (bMerged)
        DropRepeatedPlaces();
}

void CNavigationHistory::DropRepeatedPlaces()
{
    // Keeps the earliest copy of each place. i is not advanced after an erase because the next
    // entry slides into it, and a current index on the dropped copy moves to the kept one.
    for (int i = 1; i < GetCount();) {
        int nFirst = -1;
        for (int j = 0; j < i && nFirst < 0; ++j)
            if (m_entries[(size_t)j].hView == m_entries[(size_t)i].hView &&
                m_entries[(size_t)j].nPos == m_entries[(size_t)i].nPos)
                nFirst = j;
        if (nFirst < 0) {
            ++i;
            continue;
        }
        m_entries.erase(m_entries.begin() + i);
        if (m_nCurrent == i)
            m_nCurrent = nFirst;
        else if (m_nCurrent > i)
            --m_nCurrent;
    }
}
