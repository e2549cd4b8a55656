#include "path_parts.h"

#include <windows.h>

namespace {

// Cuts a UTF-8 text to at most maxUnits UTF-16 units, never inside a
// character: the runtime's limits count characters, not bytes.
void CutToCharacters(std::string& text, size_t maxUnits)
{
    size_t pos = 0, units = 0;
    while (pos < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[pos]);
        size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        size_t u = n == 4 ? 2 : 1;
        for (size_t i = 1; i < n; ++i) {
            if (pos + i >= text.size() || (static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) {
                n = i;
                u = 1;
                break;
            }
        }
        if (units + u > maxUnits)
            break;
        pos += n;
        units += u;
    }
    text.resize(pos);
}

} // namespace

CPathParts::CPathParts(const std::string& path)
{
    // The runtime keeps at most these many characters of each part.
    const size_t kDriveMax = 2, kPartMax = 255;

    size_t pos = 0;
    if (path.size() >= 2 && path[1] == ':' && static_cast<unsigned char>(path[0]) < 0x80) {
        m_drive = path.substr(0, 2);
        pos = 2;
    }
    // The last separator and the last dot after it. No byte of a UTF-8
    // sequence is a separator or a dot, so bytes can be looked at one by one.
    size_t lastSep = std::string::npos, lastDot = std::string::npos;
    for (size_t i = pos; i < path.size(); ++i) {
        char c = path[i];
        if (c == '\\' || c == '/') {
            lastSep = i;
            lastDot = std::string::npos;
        } else if (c == '.') {
            lastDot = i;
        }
    }
    size_t nameStart = pos;
    if (lastSep != std::string::npos) {
        m_dir = path.substr(pos, lastSep + 1 - pos);
        nameStart = lastSep + 1;
    }
    if (lastDot != std::string::npos && lastDot >= nameStart) {
        m_fname = path.substr(nameStart, lastDot - nameStart);
        m_ext = path.substr(lastDot);
    } else {
        m_fname = path.substr(nameStart);
    }
    if (m_drive.size() > kDriveMax) m_drive.resize(kDriveMax);
    CutToCharacters(m_dir, kPartMax);
    CutToCharacters(m_fname, kPartMax);
    CutToCharacters(m_ext, kPartMax);
}

bool CPathParts::IsFolderOnDrive() const
{
    if (m_drive.size() != 2)
        return false;
    char letter = m_drive[0];
    bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    return isLetter && !m_dir.empty() && (m_dir[0] == '\\' || m_dir[0] == '/');
}

bool CPathParts::IsFullPath() const
{
    if (IsFolderOnDrive())
        return true;
    // \\server\share\: two separators, a server name, a separator, a share
    // name and a separator. "\\.\" and "\\?\" name devices and the system's
    // own namespaces, not a share.
    auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    if (!m_drive.empty() || m_dir.size() < 2 || !isSeparator(m_dir[0]) || !isSeparator(m_dir[1]))
        return false;
    const size_t serverEnd = m_dir.find_first_of("\\/", 2);
    if (serverEnd == std::string::npos || serverEnd == 2)
        return false;
    const std::string server = m_dir.substr(2, serverEnd - 2);
    if (server == "." || server == "?")
        return false;
    const size_t shareEnd = m_dir.find_first_of("\\/", serverEnd + 1);
    return shareEnd != std::string::npos && shareEnd > serverEnd + 1;
}
