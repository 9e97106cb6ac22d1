# The map shows its fights through the tower battle host.
list(APPEND area_deps velm_screens_battle)
