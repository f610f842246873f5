#pragma once

class TiXmlDocument;
class TiXmlNode;
class TiXmlElement;

// The scripts' one XML walk: the open document, the top-level node chosen
// by "xmlfirst" and the current element. The document is owned here and
// freed by "xmlclose", the next "xmlopen" or CloseLuaXml (and at exit).
extern TiXmlDocument* gLuaXmlDocument;
extern TiXmlNode* gLuaXmlRoot;
extern TiXmlElement* gLuaXmlElement;

// Frees the document and clears the walk.
void CloseLuaXml();
