// The chart's element in page and workspace files.
#include "ioview/chart/IoViewChart.h"

bool CIoViewChart::FromXml(TiXmlElement* pElement)
{
    return FromXmlSimple(pElement);
}

CString CIoViewChart::ToXml()
{
    return ToXmlSimple();
}

CString CIoViewChart::GetDefaultXML()
{
    return GetDefaultXmlSimple(GetIoViewXmlName());
}

void CIoViewChart::DoFromXml()
{
}
