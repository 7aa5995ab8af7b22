#pragma once
// Plug-ins for the tests, made from a "plugin" element:
//   <plugin name="p" notice="..."><action name="a" title="A" priority="100"
//     category="A/B" welcome="..." sidebar="x.png" finish="1">
//     <page name="p1" title="One" next="p2;p3" last="1" implicit="1"
//       refuse="1" image="key"/></action></plugin>
// Pages log their calls into the manager's string symbol "trace".
class TKycPluginManager;
class TKycXmlNode;

int buildScriptedPlugin(TKycPluginManager* manager, TKycXmlNode* element);
