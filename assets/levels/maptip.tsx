<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="maptip" tilewidth="32" tileheight="32" tilecount="16" columns="8">
 <properties>
  <property name="use" value="maptip layer only: a hint sign (tiles 0-3 and 8-11) and an arrow (tiles 5-6 and 13-14)"/>
 </properties>
 <image source="maptip/maptip1.png" width="256" height="64"/>
</tileset>
