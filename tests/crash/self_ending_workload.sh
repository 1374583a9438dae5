#!/bin/sh
# A workload that ends by a signal of its own (SIGTERM) before the crash loop kills it: the
# loop must count that as a failure, never as its kill.
kill -TERM $$
