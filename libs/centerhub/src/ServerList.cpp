/*
 * Collects quote server entries from an XML file. Two layouts are read in one pass over the same
 * document: Server elements inside the first QuoteInfo, then Server elements directly under the
 * root, so entries of the first kind come ahead in the list. The output is cleared before the file
 * is touched, so a false return leaves it empty.
 */
#include "centerhub/ServerList.h"

#include "commonlib/XmlHelper.h"

namespace {

// Texts are taken up to 1023 characters.
CString Attr(const TiXmlElement* e, const char* name)
{
    std::wstring s = GetXmlAttrW(e, name);
    if (s.size() > 1023)
        s.resize(1023);
    return CString(s.c_str());
}

}  // namespace

bool ReadQuoteServers(const CString& StrPath, std::vector<T_QuoteServerEntry>& out)
{
    out.clear();
    CXmlDocument doc;
    if (StrPath.IsEmpty() || !doc.LoadFile(StrPath.GetString()) || !doc.RootElement())
        return false;
    const TiXmlElement* root = doc.RootElement();
    if (const TiXmlElement* quotes = root->FirstChildElement("QuoteInfo")) {
        for (const TiXmlElement* e = quotes->FirstChildElement("Server"); e; e = e->NextSiblingElement("Server")) {
            // Here the attributes need only be present; the root-level loop below tests the
            // address text instead.
            if (!e->Attribute("ServerName") || !e->Attribute("ServerIp") || !e->Attribute("ServerPort"))
                continue;
            T_QuoteServerEntry s;
            s.m_StrName = Attr(e, "ServerName");
            s.m_StrAddr = Attr(e, "ServerIp");
            s.m_iPort = GetXmlAttrInt(e, "ServerPort", 0);
            s.m_iNetType = GetXmlAttrInt(e, "ServerNetType", 1);
            out.push_back(s);
        }
    }
    // The older shape.
    for (const TiXmlElement* e = root->FirstChildElement("Server"); e; e = e->NextSiblingElement("Server")) {
        T_QuoteServerEntry s;
        s.m_StrName = Attr(e, "name");
        s.m_StrAddr = Attr(e, "addr");
        s.m_iPort = GetXmlAttrInt(e, "port", 0);
        s.m_iNetType = GetXmlAttrInt(e, "netType", 5);
        if (!s.m_StrAddr.IsEmpty())
            out.push_back(s);
    }
    // A root without any Server element still gives true, with an empty list.
    return true;
}
