#pragma once

#include "routing.h"

#include <QList>

namespace talvik::helper::test {

// Answers listings from its lists and records every batch of changes the
// helper sends; every change succeeds.
class RecordingRouting final : public RoutingControl {
public:
    QList<PolicyRule> rules(bool v6) override
    {
        QList<PolicyRule> family;
        for (const PolicyRule &rule : listedRules) {
            if (rule.v6 == v6)
                family.append(rule);
        }
        return family;
    }

    QList<KernelRoute> kernelRoutes(bool v6) override
    {
        QList<KernelRoute> family;
        for (const KernelRoute &route : listedRoutes) {
            if (route.destination.address.v6 == v6)
                family.append(route);
        }
        return family;
    }

    QStringList apply(const QList<NetChange> &changes) override
    {
        batches.append(changes);
        return {};
    }

    // Every change of every batch, as text.
    QStringList changeTexts() const
    {
        QStringList texts;
        for (const QList<NetChange> &batch : batches) {
            for (const NetChange &change : batch)
                texts.append(change.toString());
        }
        return texts;
    }

    QList<PolicyRule> listedRules;
    QList<KernelRoute> listedRoutes;
    QList<QList<NetChange>> batches;
};

} // namespace talvik::helper::test
