// Placeholder until the first game sources exist.
