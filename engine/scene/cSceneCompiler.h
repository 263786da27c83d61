#pragma once
// Compiles the XML of a scene into node tables. Tag names are object types;
// "add_motion" and "animation" children give the parent clip and motion-speed
// records; the attributes "name", "shader_req", "local", "model", "motion",
// "enable", "visible" and "color" fill the node, every other attribute
// becomes a property. Strings, matrices and colours are stored once each.

#include "scene/cSceneNodeView.h"

#include <cstdint>
#include <string>
#include <unordered_map>

class cXmlNode;

class cSceneCompiler
{
public:
    // Node 0 is named rootName; the element's own attributes are ignored. A
    // tree nested deeper than kXmlMaxDepth gives node 0 alone (one error
    // line); a non-finite number leaves its attribute at the default (one
    // warning).
    static cSceneTables Compile(const cXmlNode& element, const std::string& rootName);

    // Twelve numbers, row by row, as the first three columns of four rows;
    // missing numbers keep the identity's values.
    static cMatrix4 ParseLocal(const std::string& text);
    // "AARRGGBB" in hexadecimal, or with spaces four floats alpha, red, green,
    // blue; what does not parse stays white.
    static cSceneColor ParseColor(const std::string& text);
    // ARGB, 8 bits a channel; colours equal here share one table entry.
    static uint32_t PackColor(const cSceneColor& color);

private:
    explicit cSceneCompiler(const std::string& rootName);
    void CompileChildren(const cXmlNode& element, uint32_t node);
    void FillNode(const cXmlNode& element, uint32_t node);
    void ApplyAttribute(const cXmlNode& attribute, cSceneNodeRecord& record);
    void AddClip(const cXmlNode& element);
    void AddSpeed(const cXmlNode& element);
    bool AllFinite(const float* values, int count, const cXmlNode& attribute) const;
    // The attribute's number, or `missing` when it is absent or not finite.
    float AttributeFloat(const cXmlNode& element, const char* name, float missing) const;
    int32_t String(const std::string& text);
    int32_t Matrix(const cMatrix4& matrix);
    int32_t Color(const cSceneColor& color);

    std::string m_sceneName; // for log lines
    cSceneTables m_tables;
    std::unordered_map<std::string, int32_t> m_stringIndex;
    std::unordered_map<std::string, int32_t> m_matrixIndex; // by the 64 bytes
    std::unordered_map<uint32_t, int32_t> m_colorIndex;     // by the packed colour
};
