// Element helpers of the exchange writers that build a tree (the ski-school
// competition); the FIS results are written as they go, by XmlWriter.
#pragma once

#include "exchange/xml/XmlDocument.h"

// The Windows-1252 text converted to UTF-8 as one more content.
void AddUtf8Content(XmlElement* element, const char* text);
// A child element holding the text, appended last; returns it.
XmlElement* AddTextElement(XmlElement* parent, const char* name, const char* text);
// An empty child element appended last; returns it.
XmlElement* AddElement(XmlElement* parent, const char* name);
