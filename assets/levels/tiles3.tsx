<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="tiles3" tilewidth="32" tileheight="32" tilecount="24" columns="8">
 <image source="tiles3.png" width="256" height="96"/>
 <tile id="0"><properties><property name="use" value="floor: grass top"/></properties></tile>
 <tile id="1"><properties><property name="use" value="floor: stone top"/></properties></tile>
 <tile id="2"><properties><property name="use" value="floor: stone"/></properties></tile>
 <tile id="3"><properties><property name="use" value="floor: wood"/></properties></tile>
 <tile id="4"><properties><property name="use" value="floor: left edge"/></properties></tile>
 <tile id="5"><properties><property name="use" value="floor: right edge"/></properties></tile>
 <tile id="6"><properties><property name="use" value="floor: dark stone"/></properties></tile>
 <tile id="7"><properties><property name="use" value="back: brick"/></properties></tile>
 <tile id="8"><properties><property name="use" value="ladder: one tile wide"/></properties></tile>
 <tile id="9"><properties><property name="use" value="ladder: left half"/></properties></tile>
 <tile id="10"><properties><property name="use" value="ladder: right half"/></properties></tile>
 <tile id="11"><properties><property name="use" value="ladder: top"/></properties></tile>
 <tile id="12"><properties><property name="use" value="door"/></properties></tile>
 <tile id="13"><properties><property name="use" value="door: top"/></properties></tile>
 <tile id="14"><properties><property name="use" value="back: dark"/></properties></tile>
 <tile id="15"><properties><property name="use" value="back: window"/></properties></tile>
</tileset>
