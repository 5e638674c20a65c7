<?xml version="1.0" encoding="utf-8" ?>
<XMLDATA version="1.0" app="plexar" data="ChildFrame" showname="Quistral">
<ChildFrame name="" GroupId="1" zindex="0" flag="0" showCmd="3" ptMinPosition.x="-1" ptMinPosition.y="-1" ptMaxPosition.x="-4" ptMaxPosition.y="-30" NormalPosition.left="0" NormalPosition.right="1024" NormalPosition.top="0" NormalPosition.bottom="700" lockSplit="0" lockGroupId="1" CrossLink="0">
<DualSplitWnd isH="0" Scale="70.000000000000000" RightRect="0" TopRect="0" CanDrag="1" ShowFirst="0" ShowDateBtn="0" ShowTitel="0">
<PlexarView bActive="1" bActiveOnly="0" bF7Max="0" bMinMax="0" MinX="0" MinY="0" MaxX="0" MaxY="0" CanF7="1">
<IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="1" TabFixWidth="0" TabFixHeight="22" TabSpaceWidth="0" bIsHasTopBarByLayout="0" bIsHasBottomBarByLayout="0">
<IoView IoViewType="IoViewKLine" MerchCode="600000" MakretId="1" KLineInterval="1" SubRegion="2">
<Indexs>
<Index IndexName="MA" RegionId="0" RegionHeight="360" RegionHeightRatio="0.600000000000000" RegionMainIndex="1" RegionUserOperate="0"></Index>
<Index IndexName="VOL" RegionId="1" RegionHeight="120" RegionHeightRatio="0.200000000000000" RegionMainIndex="1" RegionUserOperate="0"></Index>
<Index IndexName="MACD" RegionId="2" RegionHeight="120" RegionHeightRatio="0.200000000000000" RegionMainIndex="1" RegionUserOperate="0"></Index>
</Indexs>
</IoView>
</IoViewManager>
</PlexarView>
<PlexarView bActive="0" bActiveOnly="0" bF7Max="0" bMinMax="0" MinX="0" MinY="0" MaxX="0" MaxY="0" CanF7="1">
<IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="1" TabFixWidth="0" TabFixHeight="22" TabSpaceWidth="0" bIsHasTopBarByLayout="0" bIsHasBottomBarByLayout="0">
<IoView IoViewType="IoViewTrendAnalysis" MerchCode="600000" MakretId="1">
</IoView>
</IoViewManager>
</PlexarView>
</DualSplitWnd>
</ChildFrame>
</XMLDATA>
