// The layer's own reading of the system metrics, without the call record
// GetSystemMetrics leaves, for sizes the layer works out for itself.
#pragma once

int MetricValue(int index);
