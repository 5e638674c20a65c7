<?xml version="1.0" encoding="utf-8" ?>
<XMLDATA version="1.0" app="plexar" data="ChildFrame" showname="三窗格">
<ChildFrame name="" GroupId="2" zindex="0" flag="0" showCmd="1" ptMinPosition.x="-1" ptMinPosition.y="-1" ptMaxPosition.x="-4" ptMaxPosition.y="-30" NormalPosition.left="0" NormalPosition.right="800" NormalPosition.top="0" NormalPosition.bottom="600" lockSplit="0" lockGroupId="1" CrossLink="0" >
<TabSplitWnd  Align="" Style="32769"  Current="0" > 
<TabItem  Name="走势 &amp; &lt;K线&gt; &quot;日&quot;"  GroupId ="2" > 
<DualSplitWnd isH="0" Scale="40.000000000000000" RightRect="0" TopRect="0" CanDrag="1" ShowFirst="0" ShowDateBtn="0" ShowTitel="0" >  
<PlexarView bActive="1" bActiveOnly="0" bF7Max="0" bMinMax="0"  MinX="0"  MinY="0"  MaxX="0"  MaxY="0" CanF7="1">
<IoViewManager ViewTab="top" CurView="0" AutoHide="0" GroupId="2" TabFixWidth="0" TabFixHeight="22" TabSpaceWidth="0" bIsHasTopBarByLayout="0" bIsHasBottomBarByLayout="1" >
<ManagerTopBtn ManagerBarHight="28" tabbarbtnWidth="0" ManagerBarType="1">
<tabbar btnType="5" name="分时 &amp; 成交" trad_name="分時 &amp; 成交" marketid="-1" MerchCode="" cfmname="" ShrinkSize="0" isSelected="1" Alignment="left" textSize="10.5" fontFamily="宋体" blockId="-1" />
<tabbar btnType="5" name="日线" trad_name="日線" marketid="-1" MerchCode="" cfmname="" ShrinkSize="0" isSelected="0" Alignment="left" textSize="10.5" fontFamily="宋体" blockId="-1" />
<tabbar btnType="4" name="刷新" trad_name="刷新" marketid="-1" MerchCode="" cfmname="" ShrinkSize="0" isSelected="0" Alignment="right" textSize="10.5" fontFamily="宋体" blockId="-1" commandId="12" textInset="4,2,0,0" />
</ManagerTopBtn>
</IoViewManager>
</PlexarView>
<DualSplitWnd isH="1" Scale="60.000000000000000" RightRect="0" TopRect="0" CanDrag="1" ShowFirst="0" ShowDateBtn="0" ShowTitel="0" >  
<PlexarView bActive="0" bActiveOnly="0" bF7Max="0" bMinMax="0"  MinX="0"  MinY="0"  MaxX="0"  MaxY="0" CanF7="1">
<IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="2" TabFixWidth="0" TabFixHeight="22" TabSpaceWidth="0" bIsHasTopBarByLayout="0" bIsHasBottomBarByLayout="0" >
</IoViewManager>
</PlexarView>
<PlexarView bActive="0" bActiveOnly="0" bF7Max="0" bMinMax="0"  MinX="0"  MinY="0"  MaxX="0"  MaxY="0" CanF7="1">
<IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="2" TabFixWidth="0" TabFixHeight="22" TabSpaceWidth="0" bIsHasTopBarByLayout="0" bIsHasBottomBarByLayout="0" >
</IoViewManager>
</PlexarView>
</DualSplitWnd>
</DualSplitWnd>
</TabItem> 
<TabItem  Name="第二页"  GroupId ="3" > 
<PlexarView bActive="1" bActiveOnly="0" bF7Max="0" bMinMax="0"  MinX="0"  MinY="0"  MaxX="0"  MaxY="0" CanF7="1">
<IoViewManager ViewTab="none" CurView="0" AutoHide="0" GroupId="3" TabFixWidth="0" TabFixHeight="22" TabSpaceWidth="0" bIsHasTopBarByLayout="0" bIsHasBottomBarByLayout="0" >
</IoViewManager>
</PlexarView>
</TabItem> 
</TabSplitWnd> 
</ChildFrame> 
</XMLDATA>
