// End-to-end harness.
