<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="terrain" tilewidth="16" tileheight="16" tilecount="8" columns="4">
 <properties>
  <property name="solid" type="bool" value="true"/>
 </properties>
 <image source="../pictures/tiles.png" width="64" height="32"/>
 <tile id="1" class="ladder">
  <properties>
   <property name="climb" type="int" value="2"/>
  </properties>
 </tile>
</tileset>
