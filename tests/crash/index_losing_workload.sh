#!/bin/sh
# The real workload (ORVA_CRASH_WORKLOAD) for three operations, then its index removed, as a
# writer that never committed the index would leave it: the crash loop must see that the
# index on disk does not open after an end between two operations, not rebuild it silently.
"$ORVA_CRASH_WORKLOAD" "$@" --operations 3 > /dev/null && rm "$1/PLANTS.IND"
