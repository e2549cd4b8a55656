// workspacefile.cpp - reading and writing the Project Explorer's ".dpf"
// files with TinyXML.
#include "workspacefile.h"
#include "xmlparse.h"

#include "textfile.h"
#include "xmlfile.h"

#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// ReadDocument accepts only a first element named ROOT, compared case by case; the entries are its
// NODE children, and those of folder NODEs.
const char kRoot[] = "ROOT";
const char kNode[] = "NODE";

// A decimal integer (optional sign, digits, nothing else); 0 when the text
// is missing, not such a number or beyond an int.
int ReadNumber(const TiXmlElement* pElement, const char* pszName)
{
    const char* pszText = pElement->Attribute(pszName);
    if (pszText == NULL)
        return 0;
    const char* p = pszText;
    // One sign, then digits only: "", "+" and " 12" all give 0 before strtoll is reached.
    if (*p == '-' || *p == '+')
        ++p;
    if (*p == '\0')
        return 0;
    for (const char* q = p; *q != '\0'; ++q)
        if (*q < '0' || *q > '9')
            return 0;
    // errno is cleared because strtoll sets it only on overflow; an in-range value can still
    // exceed an int, e.g. "3000000000" > INT_MAX gives 0.
    errno = 0;
    long long nValue = strtoll(pszText, NULL, 10);
    if (errno != 0 || nValue < INT_MIN || nValue > INT_MAX)
        return 0;
    return (int)nValue;
}

// A value that is no UTF-8 text was written in the system's code page (a
// workspace saved by Notepad as "ANSI", or by an editor that kept its names
// in the code page): its letters are taken from there, or the entry would
// name a file that does not exist ("caf\xE9.txt" for "caf\xC3\xA9.txt").
// The values are looked at one by one, as a file of ours may hold names of
// both kinds.
CString ReadText(const TiXmlElement* pElement, const char* pszName)
{
    const char* pszText = pElement->Attribute(pszName);
    std::string text(pszText != NULL ? pszText : "");
    std::string converted;
    // The text is kept byte for byte when it is valid UTF-8 or when the code-page conversion
    // fails; a missing attribute reads as empty.
    if (CountBytesOutsideUtf8(text.data(), text.size()) > 0 && ConvertTextCodePage(text, TRUE, FALSE, converted))
        text.swap(converted);
    return CString(text.c_str());
}

void ReadNodes(const TiXmlNode* pParent, std::vector<WorkspaceNode>& nodes)
{
    for (const TiXmlElement* pElement = pParent->FirstChildElement(kNode); pElement != NULL;
         pElement = pElement->NextSiblingElement(kNode)) {
        WorkspaceNode node;
        node.strLabel = ReadText(pElement, "label");
        // The label is cut to WORKSPACE_LABEL_MAX bytes at a letter boundary (see
        // BoundedTextLength).
        node.strLabel = node.strLabel.Left((int)BoundedTextLength(node.strLabel, WORKSPACE_LABEL_MAX));
        node.strPath = ReadText(pElement, "pathname");
        // A missing encoding reads as 0 and is kept; only values outside 0..4 become 4.
        node.nEncoding = ReadNumber(pElement, "encoding");
        if (node.nEncoding < 0 || node.nEncoding > 4)
            node.nEncoding = 4;
        // Anything but exactly 1, including a missing attribute, reads as 0.
        node.nType = ReadNumber(pElement, "type") == 1 ? 1 : 0;
        node.nFolder = ReadNumber(pElement, "folder") == 1 ? 1 : 0;
        if (node.nFolder) {
            // A folder without a label is dropped together with everything nested in it.
            if (node.strLabel.IsEmpty())
                continue;
            node.strPath.Empty();
            ReadNodes(pElement, node.children);
        } else {
            // A file entry needs a path no longer than WORKSPACE_PATH_MAX, or it is skipped.
            if (node.strPath.IsEmpty() || node.strPath.GetLength() > WORKSPACE_PATH_MAX)
                continue;
            if (node.strLabel.IsEmpty()) {
                // ReverseFind gives -1 when a separator is absent, so Mid(0) keeps the whole path;
                // for "C:\dir/a.txt", '\' is at 2 and '/' at 6, giving "a.txt".
                int nSlash = std::max(node.strPath.ReverseFind('\\'), node.strPath.ReverseFind('/'));
                node.strLabel = node.strPath.Mid(nSlash + 1);
                node.strLabel = node.strLabel.Left((int)BoundedTextLength(node.strLabel, WORKSPACE_LABEL_MAX));
            }
        }
        nodes.push_back(node);
    }
}

BOOL ReadDocument(const TiXmlDocument& doc, std::vector<WorkspaceNode>& nodes, CString& error)
{
    const TiXmlElement* pRoot = doc.FirstChildElement();
    if (pRoot == NULL || strcmp(pRoot->Value(), kRoot) != 0) {
        error = "The file holds no workspace (its first element is not ROOT).";
        return FALSE;
    }
    ReadNodes(pRoot, nodes);
    return TRUE;
}

void AddNodes(TiXmlNode* pParent, const std::vector<WorkspaceNode>& nodes)
{
    for (const WorkspaceNode& node : nodes) {
        TiXmlElement element(kNode);
        element.SetAttribute("label", node.strLabel.GetString());
        element.SetAttribute("pathname", node.strPath.GetString());
        element.SetAttribute("encoding", node.nEncoding);
        element.SetAttribute("type", node.nType);
        element.SetAttribute("folder", node.nFolder);
        // InsertEndChild adds a copy of the stack element, so the children must go under the
        // returned node, not under element.
        TiXmlNode* pAdded = pParent->InsertEndChild(element);
        if (pAdded != NULL)
            AddNodes(pAdded, node.children);
    }
}

void BuildDocument(TiXmlDocument& doc, const std::vector<WorkspaceNode>& nodes)
{
    TiXmlElement root(kRoot);
    TiXmlNode* pRoot = doc.InsertEndChild(root);
    if (pRoot != NULL)
        AddNodes(pRoot, nodes);
}

} // namespace

size_t BoundedTextLength(const char* pszText, size_t nMax)
{
    size_t n = pszText != NULL ? strlen(pszText) : 0;
    if (n <= nMax)
        return n;
    n = nMax;
    // Past the limit, n steps back over continuation bytes so no letter is split: "caf\xC3\xA9"
    // with nMax 4 finds byte 4 is 0xA9 and returns 3.
    while (n > 0 && ((unsigned char)pszText[n] & 0xC0) == 0x80)
        --n;
    return n;
}

BOOL ParseWorkspaceText(const std::string& text, std::vector<WorkspaceNode>& nodes, CString& error)
{
    // Both outputs are reset first, so after any failure nodes is empty and error says why.
    nodes.clear();
    error.Empty();
    // The depth check runs on the raw text before TinyXML sees it.
    if (!XmlNestingWithin(text.data(), text.size())) {
        error.Format("Elements nested more than %d deep", (int)XML_MAX_NESTING);
        return FALSE;
    }
    TiXmlDocument doc;
    // The stop offset is ignored, so non-markup after the root element does not fail the parse.
    ParseXmlText(doc, text);
    if (doc.Error()) {
        error = doc.ErrorDesc();
        return FALSE;
    }
    return ReadDocument(doc, nodes, error);
}

BOOL ReadWorkspaceFile(LPCSTR lpszPath, std::vector<WorkspaceNode>& nodes, CString& error)
{
    nodes.clear();
    TiXmlDocument doc;
    // bCodePageToUtf8 stays false, so non-UTF-8 bytes arrive one per character and ReadText
    // converts each value on its own.
    if (!LoadXmlFile(doc, lpszPath, error))
        return FALSE;
    return ReadDocument(doc, nodes, error);
}

std::string FormatWorkspace(const std::vector<WorkspaceNode>& nodes)
{
    TiXmlDocument doc;
    BuildDocument(doc, nodes);
    TiXmlPrinter printer;
    // Same layout as SaveXmlDocumentSafely, but with no UTF-8 mark in front.
    printer.SetIndent("    ");
    printer.SetLineBreak("\r\n");
    doc.Accept(&printer);
    return std::string(printer.CStr(), printer.Size());
}

BOOL WriteWorkspaceFile(LPCSTR lpszPath, const std::vector<WorkspaceNode>& nodes)
{
    if (lpszPath == NULL || *lpszPath == '\0')
        return FALSE;
    TiXmlDocument doc;
    BuildDocument(doc, nodes);
    // The old file is replaced only when the whole text was written.
    return SaveXmlDocumentSafely(doc, lpszPath, false);
}
