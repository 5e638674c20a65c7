<?xml version="1.0" encoding="utf-8" ?>
<XMLDATA version="1.0" app="plexar" data="ChildFrame" showname="排行表">
<ChildFrame name="" GroupId="1" zindex="0" flag="0" showCmd="3" ptMinPosition.x="-1" ptMinPosition.y="-1" ptMaxPosition.x="-4" ptMaxPosition.y="-30" NormalPosition.left="0" NormalPosition.right="1024" NormalPosition.top="0" NormalPosition.bottom="700" lockSplit="0" lockGroupId="1" CrossLink="0">
<DualSplitWnd isH="0" Scale="62.000000000000000" RightRect="0" TopRect="0" CanDrag="1" ShowFirst="0" ShowDateBtn="0" ShowTitel="0">
<DualSplitWnd isH="1" Scale="62.000000000000000" RightRect="0" TopRect="0" CanDrag="1" ShowFirst="0" ShowDateBtn="0" ShowTitel="0">
<PlexarView bActive="1" bActiveOnly="0" bF7Max="0" bMinMax="0" MinX="0" MinY="0" MaxX="0" MaxY="0" CanF7="1">
<IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="1" TabFixWidth="0" TabFixHeight="22" TabSpaceWidth="0" bIsHasTopBarByLayout="0" bIsHasBottomBarByLayout="0">
<IoView IoViewType="IoViewSort20">
</IoView>
</IoViewManager>
</PlexarView>
<PlexarView bActive="0" bActiveOnly="0" bF7Max="0" bMinMax="0" MinX="0" MinY="0" MaxX="0" MaxY="0" CanF7="1">
<IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="1" TabFixWidth="0" TabFixHeight="22" TabSpaceWidth="0" bIsHasTopBarByLayout="0" bIsHasBottomBarByLayout="0">
<IoView IoViewType="IoViewTodayStockPool">
</IoView>
</IoViewManager>
</PlexarView>
</DualSplitWnd>
<DualSplitWnd isH="1" Scale="36.000000000000000" RightRect="0" TopRect="0" CanDrag="1" ShowFirst="0" ShowDateBtn="0" ShowTitel="0">
<PlexarView bActive="0" bActiveOnly="0" bF7Max="0" bMinMax="0" MinX="0" MinY="0" MaxX="0" MaxY="0" CanF7="1">
<IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="1" TabFixWidth="0" TabFixHeight="22" TabSpaceWidth="0" bIsHasTopBarByLayout="0" bIsHasBottomBarByLayout="0">
<IoView IoViewType="IoViewTinyReport" ShowTab="1" TabName="" Desc="1" sortColumnType="15" PeriodSort="0.500000" Markets="1,1001,1004,1008">
</IoView>
</IoViewManager>
</PlexarView>
<DualSplitWnd isH="1" Scale="50.000000000000000" RightRect="0" TopRect="0" CanDrag="1" ShowFirst="0" ShowDateBtn="0" ShowTitel="0">
<PlexarView bActive="0" bActiveOnly="0" bF7Max="0" bMinMax="0" MinX="0" MinY="0" MaxX="0" MaxY="0" CanF7="1">
<IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="1" TabFixWidth="0" TabFixHeight="22" TabSpaceWidth="0" bIsHasTopBarByLayout="0" bIsHasBottomBarByLayout="0">
<IoView IoViewType="IoViewUserBlockManager" MerchCode="" MakretId="-1" DBClickNewChart="0">
</IoView>
</IoViewManager>
</PlexarView>
<PlexarView bActive="0" bActiveOnly="0" bF7Max="0" bMinMax="0" MinX="0" MinY="0" MaxX="0" MaxY="0" CanF7="1">
<IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="1" TabFixWidth="0" TabFixHeight="22" TabSpaceWidth="0" bIsHasTopBarByLayout="0" bIsHasBottomBarByLayout="0">
<IoView IoViewType="IoViewSmartChooseStock">
</IoView>
</IoViewManager>
</PlexarView>
</DualSplitWnd>
</DualSplitWnd>
</DualSplitWnd>
</ChildFrame>
</XMLDATA>
