#pragma once
// Creates objects by a type name found in data: a list of creator functions
// and a map from type name to the position of its creator. Registering a name
// again points it at the newer creator; the older one stays in the list and is
// no longer reachable by name. Nothing is ever removed. There is no fall-back
// here: owners that want one add it around Create.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

template <class T, class... Args>
class cObjectFactory
{
public:
    using Creator = T* (*)(Args...);

    void Register(const std::string& name, Creator creator)
    {
        m_creators.push_back(creator);
        m_index[name] = static_cast<int32_t>(m_creators.size() - 1);
    }

    // Points the name's existing position at a new creator, so the name keeps
    // its place in the registration order; false (nothing changed) when the
    // name is not registered.
    bool Replace(const std::string& name, Creator creator)
    {
        auto it = m_index.find(name);
        if (it == m_index.end())
            return false;
        m_creators[it->second] = creator;
        return true;
    }

    // -1 when the name is not registered.
    int32_t FindIndex(const std::string& name) const
    {
        auto it = m_index.find(name);
        return it == m_index.end() ? -1 : it->second;
    }

    // Null for a position outside the list or a creator that fails.
    T* Create(int32_t position, Args... args) const
    {
        if (position < 0 || static_cast<size_t>(position) >= m_creators.size() || !m_creators[position])
            return nullptr;
        return m_creators[position](args...);
    }

    size_t GetCreatorCount() const { return m_creators.size(); }

private:
    std::vector<Creator> m_creators;
    std::unordered_map<std::string, int32_t> m_index;
};
