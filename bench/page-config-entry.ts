// The configuration parser on one global, for bench/page-config.mjs.
import { parseAppConfig } from '../ui/client/config/validate';

(window as unknown as { __parseAppConfig: typeof parseAppConfig }).__parseAppConfig = parseAppConfig;
