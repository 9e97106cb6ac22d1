#pragma once
// Named components attached to a node and updated through the node's per-frame update.

#include "engine/core/VeObject.h"

#include <string>

namespace ve {

class VeNode;
class VeDictionary;

class VeComponent : public VeObject {
public:
    VeComponent() = default;
    static VeComponent* create();

    void update(float delta) override {}
    virtual bool init() { return true; }
    virtual void onEnter() {}
    virtual void onExit() {}
    // r is the component's entry of a scene file; scene components read their settings from it.
    virtual bool loadSettings(void* r) { return true; }
    virtual bool isEnabled() const { return m_bEnabled; }
    virtual void setEnabled(bool b) { m_bEnabled = b; }

    const char* getName() const { return m_strName.c_str(); }
    void setName(const char* pName) { m_strName = pName ? pName : ""; }
    VeNode* getOwner() const { return m_pOwner; }
    void setOwner(VeNode* pOwner) { m_pOwner = pOwner; }

protected:
    VeNode* m_pOwner = nullptr;
    std::string m_strName;
    bool m_bEnabled = true;
};

class VeComponentContainer {
public:
    explicit VeComponentContainer(VeNode* pNode) : m_pOwner(pNode) {}
    virtual ~VeComponentContainer();
    VeComponentContainer(const VeComponentContainer&) = delete;
    VeComponentContainer& operator=(const VeComponentContainer&) = delete;

    virtual VeComponent* get(const char* pName) const;
    virtual bool add(VeComponent* pCom);
    virtual bool remove(const char* pName);
    virtual bool removeObject(VeComponent* pCom);
    virtual void removeAll();
    virtual void visit(float fDelta);

    bool isEmpty() const;

private:
    VeNode* m_pOwner;
    VeDictionary* m_pComponents = nullptr;
};

} // namespace ve
