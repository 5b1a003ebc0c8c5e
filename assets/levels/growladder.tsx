<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="growladder" tilewidth="32" tileheight="32" tilecount="1" columns="1">
 <properties>
  <property name="use" value="first tile set of a map with a growing ladder (trigger 12312): the ladder grows with its one tile, the one-tile-wide ladder of tiles.png"/>
 </properties>
 <image source="growladder.png" width="32" height="32"/>
</tileset>
