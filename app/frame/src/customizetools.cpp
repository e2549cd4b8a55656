// customizetools.cpp - the Tools page of the customize sheet.
#include "customizetools.h"

#include "resource.h"

#include <qx/profile.h>

#include <algorithm>

BEGIN_MESSAGE_MAP(CCustomizePageTools, CPropertyPage)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
const char* const kOutputModes[] = {"Output Window", "Editor Window", "Dos Prompt"};
// The value beside "Tools" that keeps each tool's output mode.
const char kOutputModesEntry[] = "OutputModes";
const UINT kFieldIds[] = {IDC_TOOLS_COMMAND, IDC_TOOLS_ARGS, IDC_TOOLS_FOLDER, IDC_TOOLS_OUTPUT};
// Browse modes of the edits: a folder, a file.
const DWORD kBrowseFolder = 1;
const DWORD kBrowseFile = 2;
const char kProgramFilter[] = "Executable (*.exe)|*.exe|Command (*.com)|*.com|Information (*.pif)|*.pif|"
                              "Batch (*.bat;*.cmd)|*.bat; *.cmd|All Files (*.*)|*.*||";
} // namespace

CCustomizePageTools::CCustomizePageTools(CToolList* pTools, CQXPImageManager* pImages)
    : CPropertyPage(IDD_CUSTOMIZE_TOOLS), m_pTools(pTools), m_pImages(pImages)
{
}

CCustomizePageTools::~CCustomizePageTools() {}

BOOL CCustomizePageTools::LoadTools(CToolList& tools, LPCSTR lpszSection, BOOL* pDamaged)
{
    if (pDamaged != NULL)
        *pDamaged = FALSE;
    CQXProfileStore store;
    BYTE* pData = NULL;
    UINT nBytes = 0;
    if (!store.GetProfileBinary(lpszSection, "Tools", &pData, &nBytes) || pData == NULL) {
        // Not there at all, or there but not binary data.
        if (pDamaged != NULL) {
            CMap<CString, LPCSTR, DWORD, DWORD> types;
            DWORD dwType = 0;
            store.EnumProfileValues(lpszSection, &types, NULL);
            for (POSITION pos = types.GetStartPosition(); pos != NULL;) {
                CString name;
                types.GetNextAssoc(pos, name, dwType);
                if (name.CompareNoCase("Tools") == 0)
                    *pDamaged = TRUE;
            }
        }
        delete[] pData;
        return FALSE;
    }
    const int nFirst = tools.GetCount();
    BOOL bOk = tools.FromBytes(pData, nBytes);
    delete[] pData;
    if (pDamaged != NULL)
        *pDamaged = !bOk;
    // Where each tool's output goes, as the page last set it.
    if (bOk)
        tools.ModesFromText(store.GetProfileString(lpszSection, kOutputModesEntry, ""), nFirst);
    return bOk;
}

BOOL CCustomizePageTools::SaveTools(const CToolList& tools, LPCSTR lpszSection)
{
    std::vector<BYTE> bytes = tools.ToBytes();
    CQXProfileStore store;
    if (!store.WriteProfileBinary(lpszSection, "Tools", bytes.data(), (UINT)bytes.size()))
        return FALSE;
    // The list's stored form has no room for the output modes: they go
    // beside it, or a tool set to the editor window or a plain start would
    // run in the output window again after a restart.
    store.WriteProfileString(lpszSection, kOutputModesEntry, tools.ModesToText());
    return TRUE;
}

BOOL CCustomizePageTools::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_list.SetListEditStyle(" &Menu contents:", 0);
    m_list.SubclassDlgItem(IDC_TOOLS_LIST, this);
    m_list.Initialize();
    CComboBox* pOutput = (CComboBox*)GetDlgItem(IDC_TOOLS_OUTPUT);
    for (const char* pszMode : kOutputModes)
        pOutput->AddString(pszMode);
    pOutput->SetCurSel(0);
    m_command.SubclassDlgItem(IDC_TOOLS_COMMAND, this);
    m_command.SetDlgTitle("Browse");
    m_command.SetDlgFilter(kProgramFilter);
    m_command.Initialize(this, kBrowseFile);
    m_arguments.SubclassDlgItem(IDC_TOOLS_ARGS, this);
    m_arguments.Initialize(this, kBrowseFile);
    m_folder.SubclassDlgItem(IDC_TOOLS_FOLDER, this);
    m_folder.Initialize(this, kBrowseFolder);
    for (int i = 0; m_pTools != NULL && i < m_pTools->GetCount(); ++i) {
        m_records.push_back(std::make_unique<CToolRecord>(m_pTools->GetAt(i)));
        int nItem = m_list.AddString(m_records.back()->strMenuText);
        m_list.SetItemDataPtr(nItem, m_records.back().get());
    }
    m_list.SetCurSel(m_list.GetCount() > 0 ? 0 : -1);
    LoadSelection();
    return TRUE;
}

CToolRecord* CCustomizePageTools::GetSelectedRecord() const
{
    int nItem = m_list.GetCurSel();
    return nItem < 0 ? NULL : (CToolRecord*)m_list.GetItemDataPtr(nItem);
}

void CCustomizePageTools::EnableFields(BOOL bEnable)
{
    for (UINT nId : kFieldIds)
        GetDlgItem(nId)->EnableWindow(bEnable);
}

void CCustomizePageTools::LoadSelection()
{
    CToolRecord* pRecord = GetSelectedRecord();
    m_bLoading = TRUE;
    SetDlgItemText(IDC_TOOLS_COMMAND, pRecord ? pRecord->strCommand : CString());
    SetDlgItemText(IDC_TOOLS_ARGS, pRecord ? pRecord->strArguments : CString());
    SetDlgItemText(IDC_TOOLS_FOLDER, pRecord ? pRecord->strFolder : CString());
    ((CComboBox*)GetDlgItem(IDC_TOOLS_OUTPUT))->SetCurSel(pRecord ? pRecord->nOutputMode : 0);
    m_bLoading = FALSE;
    EnableFields(pRecord != NULL);
}

void CCustomizePageTools::StoreField(UINT nId)
{
    CToolRecord* pRecord = GetSelectedRecord();
    if (pRecord == NULL || m_bLoading)
        return;
    switch (nId) {
    case IDC_TOOLS_COMMAND:
        GetDlgItemText(nId, pRecord->strCommand);
        break;
    case IDC_TOOLS_ARGS:
        GetDlgItemText(nId, pRecord->strArguments);
        break;
    case IDC_TOOLS_FOLDER:
        GetDlgItemText(nId, pRecord->strFolder);
        break;
    case IDC_TOOLS_OUTPUT: {
        int nSel = ((CComboBox*)GetDlgItem(nId))->GetCurSel();
        pRecord->nOutputMode = nSel < 0 ? 0 : nSel;
        break;
    }
    }
}

BOOL CCustomizePageTools::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nId = LOWORD(wParam);
    UINT nCode = HIWORD(wParam);
    if (nId == IDC_TOOLS_LIST) {
        int nItem = m_list.GetCurSel();
        switch (nCode) {
        case LBN_SELCHANGE:
            LoadSelection();
            break;
        case QXN_ELB_LABEL_CHANGED:
            // The renamed entry (the list selects it again only after this
            // notice); it kept its record as item data.
            nItem = m_list.m_nIndex;
            if (nItem >= 0 && nItem < m_list.GetCount()) {
                if (CToolRecord* pRecord = (CToolRecord*)m_list.GetItemDataPtr(nItem)) {
                    CString strText;
                    m_list.GetText(nItem, strText);
                    if (strText.IsEmpty() && !pRecord->strMenuText.IsEmpty()) {
                        // A tool without a name would be a blank line here
                        // and a blank command on the Tools menu: the entry
                        // keeps its name (a new entry left empty is not
                        // added either).
                        m_list.DeleteString(nItem);
                        m_list.InsertString(nItem, pRecord->strMenuText);
                        m_list.SetItemDataPtr(nItem, pRecord);
                    } else {
                        pRecord->strMenuText = strText;
                    }
                }
            }
            break;
        case QXN_ELB_NEW_ITEM:
            // The entry the in-place edit added (not yet selected).
            nItem = m_list.m_nIndex;
            if (nItem >= 0 && nItem < m_list.GetCount()) {
                m_list.SetCurSel(nItem);
                m_records.push_back(std::make_unique<CToolRecord>());
                m_list.GetText(nItem, m_records.back()->strMenuText);
                m_list.SetItemDataPtr(nItem, m_records.back().get());
                LoadSelection();
            }
            break;
        case QXN_ELB_LABEL_UNCHANGED:
            // Escape on a new entry takes it away again and leaves no entry
            // selected: the fields no longer belong to any tool (what was
            // typed into them would go nowhere), so they show so.
            LoadSelection();
            break;
        case QXN_ELB_PRE_DELETE:
            break;
        case QXN_ELB_DELETE_ITEM:
            LoadSelection();
            break;
        }
        return TRUE;
    }
    if ((nId == IDC_TOOLS_COMMAND || nId == IDC_TOOLS_ARGS || nId == IDC_TOOLS_FOLDER) && nCode == EN_CHANGE) {
        StoreField(nId);
        return TRUE;
    }
    if (nId == IDC_TOOLS_OUTPUT && nCode == CBN_SELCHANGE) {
        StoreField(nId);
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

void CCustomizePageTools::OnDestroy()
{
    if (m_pTools != NULL && m_list.GetSafeHwnd() != NULL) {
        m_pTools->RemoveAll();
        for (int i = 0; i < m_list.GetCount(); ++i) {
            const CToolRecord* pRecord = (const CToolRecord*)m_list.GetItemDataPtr(i);
            if (pRecord != NULL)
                m_pTools->Add(*pRecord);
        }
        m_pTools->RefreshIcons(m_pImages);
    }
    m_records.clear();
    CPropertyPage::OnDestroy();
}
