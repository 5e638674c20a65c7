// The library configuration file.
#include "commonlib/DllConfig.h"

#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"

#include <cstring>

namespace DllCfg {

namespace {

// Holds the library's settings in one shared instance and reads them from DllConfig.xml in the
// public configuration folder. Loading resets to defaults first, so an absent or damaged file
// leaves those in force.
CString DllConfigPath()
{
    return CPathFactory::GetPublicConfigPath() + L"DllConfig.xml";
}

}  // namespace

CDllConfig& CDllConfig::Ins()
{
    static CDllConfig instance;
    return instance;
}

void CDllConfig::Reset()
{
    m_bLoaded = false;
    m_bCheckDefaultBlockOnAdd = false;
}

// LinkEndChild hands the new element to the document, which frees it.
bool CDllConfig::WriteDefaults() const
{
    TiXmlDocument doc;
    TiXmlElement* pRoot = ConstructPlexarAppXmlDocHeader(doc, "dllconfig", "1.0");
    auto* pUserBlock = new TiXmlElement("UserBlock");
    pUserBlock->SetAttribute("checkDefaultOnAdd", "0");
    pRoot->LinkEndChild(pUserBlock);
    return SaveTiXmlDoc(doc, DllConfigPath().GetString());
}

// A missing file is not created, while a damaged one is replaced by the defaults; both return
// false. The loaded flag is set before reading, so it tells that a load was tried, not that it
// succeeded.
bool CDllConfig::LoadDllConfig()
{
    Reset();
    m_bLoaded = true;
    TiXmlDocument doc;
    switch (LoadUserXmlDoc(doc, DllConfigPath().GetString())) {
    case EUserXml::Missing: return false;
    case EUserXml::Damaged:
        // Set aside already; what parsed before the damage is not trusted.
        WriteDefaults();
        return false;
    case EUserXml::Loaded: break;
    }
    const TiXmlElement* pRoot = doc.RootElement();
    const TiXmlElement* pUserBlock = pRoot ? pRoot->FirstChildElement("UserBlock") : nullptr;
    const char* pszCheck = pUserBlock ? pUserBlock->Attribute("checkDefaultOnAdd") : nullptr;
    // Only the exact text "1" switches this on; "true" or a missing attribute means off.
    m_bCheckDefaultBlockOnAdd = pszCheck && std::strcmp(pszCheck, "1") == 0;
    return true;
}

}  // namespace DllCfg
