<?xml version="1.0" encoding="utf-8" ?>
<XMLDATA version="1.0" app="plexar" data="ChildFrame" showname="多排名同列">
<ChildFrame name="" GroupId="1" zindex="0" flag="0" showCmd="3" ptMinPosition.x="-1" ptMinPosition.y="-1" ptMaxPosition.x="-4" ptMaxPosition.y="-30" NormalPosition.left="0" NormalPosition.right="1024" NormalPosition.top="0" NormalPosition.bottom="700" lockSplit="0" lockGroupId="1" CrossLink="0">
<PlexarView bActive="1" bActiveOnly="0" bF7Max="0" bMinMax="0" MinX="0" MinY="0" MaxX="0" MaxY="0" CanF7="1">
<IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="1" TabFixWidth="0" TabFixHeight="22" TabSpaceWidth="0" bIsHasTopBarByLayout="0" bIsHasBottomBarByLayout="0">
<IoView IoViewType="IoViewMultiRank">
</IoView>
</IoViewManager>
</PlexarView>
</ChildFrame>
</XMLDATA>
