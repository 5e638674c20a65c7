<?xml version="1.0" encoding="utf-8" ?>
<XMLDATA version="1.0" app="plexar" data="ChildFrame" showname="行情">
<ChildFrame name="" GroupId="1" zindex="0" flag="0" showCmd="3" ptMinPosition.x="-1" ptMinPosition.y="-1" ptMaxPosition.x="-4" ptMaxPosition.y="-30" NormalPosition.left="0" NormalPosition.right="1024" NormalPosition.top="0" NormalPosition.bottom="700" lockSplit="0" lockGroupId="1" CrossLink="0">
<PlexarView bActive="1" bActiveOnly="0" bF7Max="0" bMinMax="0" MinX="0" MinY="0" MaxX="0" MaxY="0" CanF7="1">
<IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="1" TabFixWidth="0" TabFixHeight="22" TabSpaceWidth="0" bIsHasTopBarByLayout="0" bIsHasBottomBarByLayout="0">
<IoView IoViewType="IoViewViewContainer" showtab="1" tabheight="22">
<Tab>
<Cell hor="0" layoutid="0" simple_name="行情" trad_name="行情" virtualWnd="hq" percent="1">
<IoView IoViewType="IoViewReport" SHOWTAB="1" tabClassId="1" ISREADCURTAB="1" CURTAB="1">
</IoView>
</Cell>
<Cell hor="0" layoutid="1" simple_name="认股证" trad_name="認股證" virtualWnd="rgz" percent="0.5,0.5">
<IoView IoViewType="IoViewMainWarrantsReport" SHOWGRIDVERTSCROOL="1" autoSizeCol="1" SHOWGRIDLINE="0">
</IoView>
<IoView IoViewType="IoViewWarrantsReport">
</IoView>
</Cell>
<Cell hor="0" layoutid="2" simple_name="牛熊证" trad_name="牛熊證" virtualWnd="nxz" percent="1">
<IoView IoViewType="IoViewCBBCReport" MerchCode="HSI" MakretId="2005">
</IoView>
</Cell>
<Cell hor="0" layoutid="3" simple_name="沪深A股" trad_name="滬深A股" virtualWnd="agsc" percent="1">
<IoView IoViewType="IoViewReport" SHOWTAB="1" tabClassId="2" ISREADCURTAB="1" CURTAB="0">
</IoView>
</Cell>
<Cell hor="0" layoutid="4" simple_name="港股" trad_name="港股" virtualWnd="ggsc" percent="1">
<IoView IoViewType="IoViewReport" SHOWTAB="1" tabClassId="3" ISREADCURTAB="1" CURTAB="0">
</IoView>
</Cell>
<Cell hor="0" layoutid="5" simple_name="港股期货" trad_name="港股期貨" virtualWnd="ggqh" percent="1">
<IoView IoViewType="IoViewReport" SHOWTAB="1" tabClassId="6" ISREADCURTAB="1" CURTAB="0">
</IoView>
</Cell>
<Cell hor="0" layoutid="6" simple_name="国内期货" trad_name="國內期貨" virtualWnd="gnqh" percent="1">
<IoView IoViewType="IoViewReport" SHOWTAB="1" tabClassId="4" ISREADCURTAB="1" CURTAB="0">
</IoView>
</Cell>
<Cell hor="0" layoutid="7" simple_name="全球指数" trad_name="全球指數" virtualWnd="qqzs" percent="1">
<IoView IoViewType="IoViewReport" SHOWTAB="1" tabClassId="5" ISREADCURTAB="1" CURTAB="0">
</IoView>
</Cell>
<Cell hor="0" layoutid="8" simple_name="热门排行" trad_name="熱門排行" virtualWnd="rmph" percent="1">
<IoView IoViewType="IoViewSort20">
</IoView>
</Cell>
<Cell hor="0" layoutid="9" simple_name="港股期权" trad_name="港股期權" virtualWnd="xgqq" percent="1">
<IoView IoViewType="IoViewOptionsReport" lastInput="HSI">
</IoView>
</Cell>
</Tab>
</IoView>
</IoViewManager>
</PlexarView>
</ChildFrame>
</XMLDATA>
