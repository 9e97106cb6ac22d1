#include "Classes/core/RepeatedKeys.h"

#include <map>
#include <set>
#include <utility>

std::string_view paymentIdOf(std::string_view key)
{
    const size_t mark = key.rfind('~');
    // A key that is a suffix alone ("~2") is a payment's own id: an empty one would be no id.
    if (mark == std::string_view::npos || mark == 0 || mark + 1 == key.size())
        return key;
    for (size_t i = mark + 1; i < key.size(); ++i)
        if (key[i] < '0' || key[i] > '9')
            return key;
    return key.substr(0, mark);
}

std::string firstFreeKeyOf(const std::string& key, const std::function<bool(const std::string& key)>& taken)
{
    if (!taken(key))
        return key;
    const std::string payment(paymentIdOf(key));
    std::string free;
    for (int n = 2; free.empty() || taken(free); ++n)
        free = payment + "~" + std::to_string(n);
    return free;
}

RepeatsKept keepRepeatedUnderOwnKeys(XmlMap& map, const std::function<bool(const std::string& key)>& taken)
{
    RepeatsKept result;
    if (map.repeated().empty())
        return result;
    // Views into the map's own keys and values, which stay where they are as keys are added.
    std::set<std::pair<std::string_view, std::string_view>> kept;
    for (const auto& [key, text] : map.pairs())
        kept.emplace(paymentIdOf(key), text);
    std::map<std::string, int> nextSuffix;
    for (const auto& [key, text] : map.repeated()) {
        const std::string payment(paymentIdOf(key));
        ++result.steps;
        if (kept.count({payment, text})) {
            ++result.same;
            continue;
        }
        // 1 stands for the payment's own id, then "~2", "~3" ...
        int& n = nextSuffix.try_emplace(payment, 1).first->second;
        std::string newKey;
        for (;; ++n) {
            ++result.steps;
            newKey = n == 1 ? payment : payment + "~" + std::to_string(n);
            if (!map.pairs().count(newKey) && !(taken && taken(newKey)))
                break;
        }
        ++n;
        map.setValue(newKey, text);
        const auto added = map.pairs().find(newKey);
        kept.emplace(paymentIdOf(added->first), added->second);
        if (result.moved++ == 0)
            result.first = key + " as " + newKey;
    }
    return result;
}
