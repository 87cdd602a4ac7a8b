#!/usr/bin/env python3
"""Rows the customisation window's armor and shield pages rely on beyond the shipped items.

The pages store "Can be Masterwork" on a new armor or shield as masterwork price kind 5; this
gives that kind the masterwork price of armor and shields (150 gp added to the item's price),
so the user's masterwork armor is priced like the shipped one.

    python3 database/tools/gen_custom_equipment.py
"""

import facts

# [info Masterwork Costs]: Id, CoinCount, CoinType (2 gold), Override (0: added to the price).
MASTERWORK = [(5, 150, 2, 0)]


def main():
    body = facts.insert('[info Masterwork Costs]', ['Id', 'CoinCount', 'CoinType', 'Override'],
                        [list(row) for row in MASTERWORK])
    path = facts.write_sql('custom_equipment.sql', 'gen_custom_equipment.py', body)
    print('%s: %d masterwork kinds' % (path, len(MASTERWORK)))


if __name__ == '__main__':
    main()
