// templatedlg.cpp - the Template Manager and New File From Template dialogs.
#include "templatedlg.h"

#include "resource.h"

#include <fx/except.h>

#include <cstring>

// ===========================================================================
// CTemplateManager

IMPLEMENT_DYNAMIC(CTemplateManager, CDialog)

BEGIN_MESSAGE_MAP(CTemplateManager, CDialog)
    ON_EN_CHANGE(IDC_TEMPLATE_NAME, OnNameChange)
    ON_EN_CHANGE(IDC_TEMPLATE_TEXT, OnTextChange)
END_MESSAGE_MAP()

CTemplateManager::CTemplateManager(LPCSTR lpszName, LPCSTR lpszText, CWnd* pParent)
    : CDialog(IDD_TEMPLATE_MANAGER, pParent), m_strName(lpszName), m_strText(lpszText), m_bUnixLines(FALSE)
{
    m_bUnixLines = m_strText.Find('\n') >= 0 && m_strText.Find('\r') < 0;
}

BOOL CTemplateManager::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_okButton.SubclassDlgItem(IDOK, this);
    m_nameEdit.SubclassDlgItem(IDC_TEMPLATE_NAME, this);
    m_textEdit.SubclassDlgItem(IDC_TEMPLATE_TEXT, this);
    m_font.CreateFont(15, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 32, 0, "Courier New");
    m_nameEdit.SetFont(&m_font);
    m_textEdit.SetFont(&m_font);
    int nTabStop = 16;
    m_textEdit.SendMessage(EM_SETTABSTOPS, 1, (LPARAM)&nTabStop);
    // An edit takes about 30,000 typed characters unless told otherwise: a
    // longer template (or selection) shows whole, but nothing more could be
    // typed or pasted into it, not even a line break.
    m_textEdit.SetLimitText(0);
    // The edit shows Windows line ends; a template keeps what it holds.
    CString strShown;
    for (int i = 0; i < m_strText.GetLength(); ++i) {
        char c = m_strText[i];
        if (c == '\n' && (i == 0 || m_strText[i - 1] != '\r'))
            strShown += '\r';
        strShown += c;
    }
    CString strText = m_strText;
    m_nameEdit.SetWindowText(m_strName);
    m_textEdit.SetWindowText(strShown);
    m_strText = strText;
    m_okButton.EnableWindow(!m_strName.IsEmpty());
    HICON hIcon = (HICON)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON,
                                      ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON), LR_SHARED);
    if (hIcon != NULL)
        SetIcon(hIcon, TRUE);
    return TRUE;
}

void CTemplateManager::OnNameChange()
{
    if (m_nameEdit.GetSafeHwnd() == NULL)
        return;
    CString strEdit;
    m_nameEdit.GetWindowText(strEdit);
    if (strEdit.IsEmpty()) {
        m_strName.Empty();
    } else if (strchr("\\/:*?\"<>|", strEdit[strEdit.GetLength() - 1]) != NULL) {
        m_nameEdit.SetWindowText(m_strName);
        m_nameEdit.SetSel(m_strName.GetLength(), m_strName.GetLength());
        ::MessageBeep((UINT)-1);
    } else {
        m_strName = strEdit;
    }
    if (m_okButton.GetSafeHwnd() != NULL)
        m_okButton.EnableWindow(!m_strName.IsEmpty());
}

void CTemplateManager::TakeEditText()
{
    m_textEdit.GetWindowText(m_strText);
    // The edit shows and gives "\r\n"; a template written with "\n" alone
    // (a script's) keeps its line ends when its text is edited.
    if (m_bUnixLines)
        m_strText.Replace("\r\n", "\n");
}

void CTemplateManager::OnTextChange()
{
    if (m_textEdit.GetSafeHwnd() != NULL)
        TakeEditText();
}

void CTemplateManager::OnOK()
{
    // The edit's text as it stands (a change that sent no notice counts too).
    if (m_textEdit.GetSafeHwnd() != NULL && m_textEdit.GetModify())
        TakeEditText();
    CDialog::OnOK();
}

// ===========================================================================
// CNewTemplate

IMPLEMENT_DYNAMIC(CNewTemplate, CDialog)

BEGIN_MESSAGE_MAP(CNewTemplate, CDialog)
    ON_NOTIFY(TVN_SELCHANGEDA, IDC_NEW_TEMPLATE_TREE, OnSelChanged)
END_MESSAGE_MAP()

CNewTemplate::CNewTemplate(LPCSTR lpszFolder, CWnd* pParent)
    : CDialog(IDD_NEW_FROM_TEMPLATE, pParent), m_strFolder(lpszFolder), m_bPicking(FALSE)
{
}

BOOL CNewTemplate::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_okButton.SubclassDlgItem(IDOK, this);
    m_tree.SubclassDlgItem(IDC_NEW_TEMPLATE_TREE, this);
    if (!m_tree.FillFromFolder(NULL, m_strFolder, FALSE)) {
        // No template folder: nothing to pick, OK stays.
        m_okButton.EnableWindow(TRUE);
        return TRUE;
    }
    m_bPicking = TRUE;
    m_tree.ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS |
                              TVS_SINGLEEXPAND | TVS_FULLROWSELECT);
    m_tree.Expand(m_tree.GetRootItem(), TVE_EXPAND);
    m_okButton.EnableWindow(FALSE);
    return TRUE;
}

void CNewTemplate::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (!m_bPicking)
        return;
    HTREEITEM hItem = reinterpret_cast<NMTREEVIEWA*>(pNMHDR)->itemNew.hItem;
    m_strPath = m_tree.IsFileItem(hItem) ? CString(m_tree.GetNode(hItem)->pathname) : CString();
    m_okButton.EnableWindow(!m_strPath.IsEmpty());
}

BOOL CNewTemplate::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
    if (m_bPicking && pNMHDR != NULL && pNMHDR->code == (UINT)NM_DBLCLK && pNMHDR->hwndFrom == m_tree.GetSafeHwnd()) {
        // The template under the pointer, not whatever is selected: a
        // double click beside the names picks nothing.
        CPoint pt(::GetMessagePos());
        m_tree.ScreenToClient(&pt);
        UINT nFlags = 0;
        HTREEITEM hItem = m_tree.HitTest(pt, &nFlags);
        if (hItem != NULL && (nFlags & TVHT_ONITEM) && m_tree.IsFileItem(hItem)) {
            m_tree.SelectItem(hItem);
            m_strPath = m_tree.GetNode(hItem)->pathname;
            *pResult = 1;
            OnOK();
            return TRUE;
        }
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

void CNewTemplate::OnOK()
{
    CString strText;
    if (m_bPicking && !m_strPath.IsEmpty() && !ReadTemplateText(m_strPath, strText)) {
        const DWORD dwError = ::GetLastError();
        const int nSlash = m_strPath.ReverseFind('\\');
        CString strMsg;
        strMsg.Format("The template \"%s\" cannot be read.\n\n%s",
                      nSlash >= 0 ? m_strPath.Mid(nSlash + 1).GetString() : m_strPath.GetString(),
                      fx::SystemErrorText(dwError).GetString());
        AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CDialog::OnOK();
}

CString CNewTemplate::GetTemplateText() const
{
    return m_strPath.IsEmpty() ? CString() : ReadTemplateFile(m_strPath);
}
