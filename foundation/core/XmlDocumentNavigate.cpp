// Navigation in CXmlDocument: the parent, the current element and the
// current child move along the index; nothing here touches the text.
#include "foundation/core/XmlDocument.h"

// Zero for every position means "none". Position 0 is the document itself, so after a reset
// FindElement searches the top-level elements.
void CXmlDocument::ClearNavigation()
{
    m_nParent = m_nCurrent = m_nChild = 0;
    m_nNodeType = m_nNodeOffset = m_nNodeLength = 0;
}

// The search continues after the current element among its siblings, or starts at the parent's
// first child when nothing is current. A null or empty name matches any element. A match clears
// the child, so child searches restart at its first child.
bool CXmlDocument::FindElement(const char* name)
{
    int i = m_nCurrent ? Pos(m_nCurrent).nextSibling : Pos(m_nParent).firstChild;
    for (; i; i = Pos(i).nextSibling) {
        if (ElementMatches(i, name)) {
            m_nCurrent = i;
            m_nChild = 0;
            m_nNodeType = NodeElement;
            m_nNodeOffset = m_nNodeLength = 0;
            return true;
        }
    }
    return false;
}

bool CXmlDocument::FindChildElement(const char* name)
{
    // With no current element, it first moves to the next element at this level.
    if (!m_nCurrent && !FindElement())
        return false;
    int i = m_nChild ? Pos(m_nChild).nextSibling : Pos(m_nCurrent).firstChild;
    for (; i; i = Pos(i).nextSibling) {
        if (ElementMatches(i, name)) {
            m_nChild = i;
            return true;
        }
    }
    return false;
}

// The current child becomes current. If no child was found, current becomes zero and the next
// FindElement starts at the new parent's first child.
bool CXmlDocument::EnterElement()
{
    if (!m_nCurrent)
        return false;
    m_nParent = m_nCurrent;
    m_nCurrent = m_nChild;
    m_nChild = 0;
    m_nNodeType = m_nCurrent ? NodeElement : 0;
    m_nNodeOffset = m_nNodeLength = 0;
    return true;
}

bool CXmlDocument::LeaveElement()
{
    if (!m_nParent)
        return false;
    // The element being left becomes the child, so FindChildElement continues after it.
    m_nChild = m_nCurrent;
    m_nCurrent = m_nParent;
    m_nParent = Pos(m_nParent).parent;
    m_nNodeType = NodeElement;
    m_nNodeOffset = m_nNodeLength = 0;
    return true;
}

void CXmlDocument::ResetPosition()
{
    ClearNavigation();
}

QByteArray CXmlDocument::GetTagName() const
{
    return m_nCurrent ? NameAt(m_nCurrent) : QByteArray();
}
